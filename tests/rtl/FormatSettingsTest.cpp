/*
 * Checks the format settings built from Qt locales, that the Spanish preset matches the es_ES
 * locale, and that a TFormatSettingsScope puts the process-wide settings back when it ends.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"

namespace {

TEST(FormatSettings, SpanishLocaleGivesSpanishSettings) {
  // The preset and the locale-derived settings must both pass each check; day names start from
  // Sunday at index 0.
  for (const TFormatSettings& s : {TFormatSettings::Spanish(), TFormatSettings::FromLocale(QLocale("es_ES"))}) {
    EXPECT_EQ(s.DecimalSeparator, u',');
    EXPECT_EQ(s.ThousandSeparator, u'.');
    EXPECT_EQ(s.DateSeparator, u'/');
    EXPECT_EQ(s.TimeSeparator, u':');
    EXPECT_EQ(s.ShortDateFormat, u"dd/mm/yyyy");
    EXPECT_EQ(s.LongTimeFormat, u"h:nn:ss");
    EXPECT_EQ(s.LongDayNames[0], u"domingo");
    EXPECT_EQ(s.LongDayNames[3], u"miércoles");
    EXPECT_EQ(s.LongMonthNames[11], u"diciembre");
  }
}

// The C locale gives English names and a month-first short date.
TEST(FormatSettings, OtherLocales) {
  const TFormatSettings c = TFormatSettings::FromLocale(QLocale::c());
  EXPECT_EQ(c.DecimalSeparator, u'.');
  EXPECT_EQ(c.LongDayNames[1], u"Monday");
  EXPECT_EQ(c.ShortDateFormat, u"mm/dd/yyyy");
  const TFormatSettings de = TFormatSettings::FromLocale(QLocale("de_DE"));
  EXPECT_EQ(de.DecimalSeparator, u',');
  EXPECT_EQ(de.DateSeparator, u'.');
  EXPECT_EQ(de.ShortDateFormat, u"dd.mm.yyyy");
  EXPECT_EQ(de.LongDayNames[0], u"Sonntag");
  const TFormatSettings us = TFormatSettings::FromLocale(QLocale("en_US"));
  EXPECT_EQ(us.ShortDateFormat, u"mm/dd/yyyy");
  EXPECT_EQ(us.ThousandSeparator, u',');
  // Qt's time zone and "AP" marker: none and one am/pm.
  EXPECT_EQ(us.LongTimeFormat, u"h:nn:ss ampm");
  EXPECT_EQ(de.LongTimeFormat, u"hh:nn:ss");
}

TEST(FormatSettings, ScopePutsTheOldSettingsBack) {
  const TFormatSettings before = FormatSettings();
  {
    TFormatSettingsScope scope(TFormatSettings::Spanish());
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
    // FormatSettings() gives writable settings. This change is made inside the scope, and the
    // checks below show it does not outlive the scope.
    FormatSettings().DecimalSeparator = u'#';
  }
  EXPECT_EQ(FormatSettings().DecimalSeparator, before.DecimalSeparator);
  EXPECT_EQ(FormatSettings().ShortDateFormat, before.ShortDateFormat);
}

}  // namespace
