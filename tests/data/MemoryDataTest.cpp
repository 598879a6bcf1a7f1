// The memory data set: structure, conversions, navigation, bookmarks, editing.

#include <gtest/gtest.h>

#include <memory>

#include "platform/data/TFloatField.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/data/TStringField.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// A memory data set with a text column of 5, an integer and a float column.
class MemoryDataTest : public ::testing::Test {
 protected:
  // Open builds the fields from the three definitions, so the definitions must be in place before
  // it. The set's name "Memdata" is the prefix of its error messages.
  void SetUp() override {
    data = std::make_unique<TJvMemoryData>(nullptr);
    data->SetName(u"Memdata");
    data->FieldDefs().Add(u"NOMBRE", TFieldType::ftString, 5);
    data->FieldDefs().Add(u"CANTIDAD", TFieldType::ftInteger);
    data->FieldDefs().Add(u"PRECIO", TFieldType::ftFloat);
    data->Open();
  }

  // The names are looked up in lower case, which works only because lookup ignores case. PRECIO is
  // left null, and Post makes the appended row the current one.
  void AddRow(const char* name, int quantity) {
    data->Append();
    data->FieldByName(u"nombre")->SetAsString(AnsiString(name).ToUnicode());
    data->FieldByName(u"cantidad")->SetAsInteger(quantity);
    data->Post();
  }

  // Declared before `data`, so the Spanish settings are in force when the set is made and are
  // still in force while it is destroyed. With them the decimal separator is the comma.
  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  std::unique_ptr<TJvMemoryData> data;
};

TEST_F(MemoryDataTest, LooksUpFieldsWithoutRegardToCaseAndNamesTheMissingOne) {
  // Both lookups return the same field object whatever the case. FieldName keeps the case of the
  // definition.
  EXPECT_EQ(data->FindField(u"Nombre"), data->FieldByName(u"NOMBRE"));
  EXPECT_EQ(data->FindField(u"cantidad")->FieldName(), u"CANTIDAD");
  // A missing name gives null from FindField. FieldByName throws instead, quoting the name as it
  // was asked for.
  EXPECT_EQ(data->FindField(u"NUMBULTOS"), nullptr);
  try {
    data->FieldByName(u"numbultos");
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"Memdata: Field 'numbultos' not found");
  }
}

TEST_F(MemoryDataTest, EmptyValuesReadAsZeroOrEmptyTextAndTextMustHoldANumber) {
  data->Append();
  TField* name = data->FieldByName(u"NOMBRE");
  TField* qty = data->FieldByName(u"CANTIDAD");
  TField* price = data->FieldByName(u"PRECIO");
  // A freshly appended record holds only nulls, and each null reads as 0, 0.0 or empty text.
  EXPECT_TRUE(qty->IsNull());
  EXPECT_EQ(qty->AsInteger(), 0);
  EXPECT_EQ(price->AsFloat(), 0.0);
  EXPECT_EQ(qty->AsString(), u"");
  EXPECT_EQ(name->AsString(), u"");
  // An empty text holds no number.
  EXPECT_THROW(name->AsInteger(), EConvertError);
  name->SetAsString(u"12");
  EXPECT_EQ(name->AsInteger(), 12);
  name->SetAsString(u"abc");
  EXPECT_THROW(name->AsInteger(), EConvertError);
  EXPECT_THROW(name->AsFloat(), EConvertError);
  // Text that is not an integer is refused by the integer field's setter.
  EXPECT_THROW(qty->SetAsString(u"x1"), EConvertError);
  price->SetAsString(u"12,5");  // the regional decimal separator
  EXPECT_DOUBLE_EQ(price->AsFloat(), 12.5);
  EXPECT_EQ(price->AsString(), u"12,5");
  // A float written to an integer field reads back without a fraction: 2.0 becomes "2".
  qty->SetAsFloat(2.0);
  EXPECT_EQ(qty->AsString(), u"2");
}

TEST_F(MemoryDataTest, TextIsCutToTheFieldSize) {
  data->Append();
  // The ten characters of "Zapatillas" go into a field of size 5, so only "Zapat" is kept.
  data->FieldByName(u"NOMBRE")->SetAsString(u"Zapatillas");
  data->Post();
  EXPECT_EQ(data->FieldByName(u"NOMBRE")->AsString(), u"Zapat");
  EXPECT_EQ(data->FieldByName(u"NOMBRE")->Size(), 5);
}

TEST_F(MemoryDataTest, NavigatesInOrderWithEofAndBof) {
  // An empty set is at both ends at once.
  EXPECT_TRUE(data->IsEmpty());
  EXPECT_TRUE(data->Eof());
  EXPECT_TRUE(data->Bof());
  AddRow("a", 1);
  AddRow("b", 2);
  AddRow("c", 3);
  // The record posted last is the current one.
  EXPECT_EQ(data->FieldByName(u"CANTIDAD")->AsInteger(), 3);
  EXPECT_EQ(data->RecordCount(), 3);
  data->First();
  EXPECT_TRUE(data->Bof());
  std::u16string seen;
  // Next on the last record sets Eof without leaving that record.
  while (!data->Eof()) {
    seen += data->FieldByName(u"NOMBRE")->AsString();
    data->Next();
  }
  EXPECT_EQ(seen, u"abc");
  // Past the end the last record stays current.
  EXPECT_EQ(data->FieldByName(u"NOMBRE")->AsString(), u"c");
  data->Prior();
  EXPECT_EQ(data->FieldByName(u"NOMBRE")->AsString(), u"b");
  data->Last();
  // Last sets Eof as well. RecNo counts from 1, so the third record is 3.
  EXPECT_TRUE(data->Eof());
  EXPECT_EQ(data->FieldByName(u"NOMBRE")->AsString(), u"c");
  EXPECT_EQ(data->RecNo(), 3);
}

TEST_F(MemoryDataTest, BookmarksReturnToTheRecordAfterInsertsBeforeIt) {
  AddRow("a", 1);
  AddRow("b", 2);
  data->First();
  data->Next();
  // The bookmark is taken on the second record, "b".
  TBookmark mark = data->GetBookmark();
  ASSERT_FALSE(mark.IsNull());
  data->First();
  data->Insert();  // before the first record: the remembered one moves down
  data->Post();
  data->Last();
  // The blank row inserted at the head pushes "b" to the third position, and the bookmark still
  // finds it there.
  data->GotoBookmark(mark);
  EXPECT_EQ(data->FieldByName(u"NOMBRE")->AsString(), u"b");
  EXPECT_TRUE(data->BookmarkValid(mark));
  // Deleting the bookmarked record makes the bookmark invalid, and going to it then throws.
  // FreeBookmark also clears the handle.
  data->Delete();
  EXPECT_FALSE(data->BookmarkValid(mark));
  EXPECT_THROW(data->GotoBookmark(mark), EDatabaseError);
  data->FreeBookmark(mark);
  EXPECT_TRUE(mark.IsNull());
}

TEST_F(MemoryDataTest, BlankRecordsInsertedAtTheHeadAndDeletedAgain) {
  AddRow("a", 1);
  AddRow("b", 2);
  data->First();
  for (int i = 0; i < 3; ++i) {
    // Each Insert goes before the current record, and the posted blank becomes current. The three
    // blanks stack at the head, giving 2 + 3 = 5 records.
    data->Insert();
    data->Post();
  }
  ASSERT_EQ(data->RecordCount(), 5);
  data->First();
  EXPECT_TRUE(data->FieldByName(u"NOMBRE")->IsNull());
  // After each Delete the next record becomes current, so three deletes from the head remove
  // exactly the three blanks.
  for (int i = 0; i < 3; ++i) data->Delete();
  data->First();
  EXPECT_EQ(data->FieldByName(u"NOMBRE")->AsString(), u"a");
  EXPECT_EQ(data->RecordCount(), 2);
}

TEST_F(MemoryDataTest, EditCancelAndRequiredFields) {
  AddRow("a", 1);
  data->Edit();
  data->FieldByName(u"CANTIDAD")->SetAsInteger(7);
  // Cancel throws away the 7 and brings back the posted value.
  data->Cancel();
  EXPECT_EQ(data->FieldByName(u"CANTIDAD")->AsInteger(), 1);
  data->Edit();
  data->FieldByName(u"CANTIDAD")->SetAsInteger(7);
  data->Post();
  EXPECT_EQ(data->FieldByName(u"CANTIDAD")->AsInteger(), 7);
  // Writing outside edit mode is refused.
  EXPECT_THROW(data->FieldByName(u"CANTIDAD")->SetAsInteger(8), EDatabaseError);

  // Fields made at open go with the close; the definitions say what is required.
  data->Close();
  // The fields made at Open are gone once the set is closed.
  EXPECT_EQ(data->FindField(u"PRECIO"), nullptr);
  // Item 2 is PRECIO, the third definition counting from zero. The flag only takes effect when
  // Open rebuilds the fields.
  data->FieldDefs().Items(2).SetRequired(true);
  data->Open();
  data->Append();
  try {
    data->Post();
    FAIL() << "posted without a required value";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"Memdata: Field 'PRECIO' must have a value");
  }
  // Cancelling the failed append drops the record, so the set is empty again.
  data->Cancel();
  EXPECT_TRUE(data->IsEmpty());
}

TEST(MemoryDataStructure, CopyStructureTakesNamesTypesAndSizesAndOwnsTheFields) {
  TJvMemoryData source(nullptr);
  source.FieldDefs().Add(u"CODIGO", TFieldType::ftString, 13, true);
  source.FieldDefs().Add(u"UNIDADES", TFieldType::ftInteger);
  source.FieldDefs().Add(u"PVP", TFieldType::ftFloat);
  TJvMemoryData copy(nullptr);
  copy.SetName(u"Memdata");
  // The copy takes each definition's name, type, size and required flag, and makes fields of the
  // matching classes that are owned by the copy.
  copy.CopyStructure(&source);
  ASSERT_EQ(copy.FieldCount(), 3);
  EXPECT_EQ(copy.Fields(0)->FieldName(), u"CODIGO");
  EXPECT_EQ(copy.Fields(0)->DataType(), TFieldType::ftString);
  EXPECT_EQ(copy.Fields(0)->Size(), 13);
  EXPECT_TRUE(copy.Fields(0)->Required());
  EXPECT_NE(dynamic_cast<TIntegerField*>(copy.Fields(1)), nullptr);
  EXPECT_NE(dynamic_cast<TFloatField*>(copy.Fields(2)), nullptr);
  EXPECT_EQ(copy.Fields(2)->Owner(), &copy);

  // A field added by hand goes after the copied ones and survives open and close.
  auto* extra = new TStringField(&copy);
  extra->SetName(u"MemdataNOMBRE_PROPIEDAD1");
  extra->SetFieldName(u"NOMBRE_PROPIEDAD1");
  extra->SetSize(15);
  extra->SetDataSet(&copy);
  copy.Open();
  copy.Close();
  copy.Open();
  ASSERT_EQ(copy.FieldCount(), 4);
  EXPECT_EQ(copy.Fields(3), extra);
  EXPECT_EQ(copy.FindComponent(u"MemdataNOMBRE_PROPIEDAD1"), extra);
  // A second field of the same name is refused.
  copy.Close();
  // The name differs from the existing field's name only in case, and names are compared without
  // regard to case. The twin has no owner, so the test deletes it itself.
  auto* twin = new TStringField(nullptr);
  twin->SetFieldName(u"nombre_propiedad1");
  EXPECT_THROW(twin->SetDataSet(&copy), EDatabaseError);
  delete twin;
}

TEST(MemoryDataStructure, FieldsCannotChangeWhileOpen) {
  TJvMemoryData data(nullptr);
  data.FieldDefs().Add(u"A", TFieldType::ftString, 5);
  data.Open();
  TStringField extra(nullptr);
  extra.SetFieldName(u"B");
  // Joining a field to an open set is refused, and the set keeps its single field.
  EXPECT_THROW(extra.SetDataSet(&data), EDatabaseError);
  EXPECT_EQ(data.FieldCount(), 1);
}

}  // namespace
