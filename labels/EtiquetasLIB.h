#pragma once
// The label window's unit. The label data set: one record per label to print,
// filled from the host's statement, which the window has opened in its query.
//
// FillGenericLabelData (mode 1): the label data set takes the structure of the
// host's statement and receives every host row once, or as many times as the
// row's NUMBULTOS says.
//
// FillArticleLabelData (any other mode): the label data set takes its columns
// from the article statement over the host's tables (run on the host query's
// connection and transaction for its structure only) plus five groups of
// property columns; the host's rows then give, per article or variant and
// warehouse, as many identical labels as the quantity says, with prices, bar
// code and up to five properties.
//
// Neither fill catches an error: a missing host column raises the
// field-not-found error, a value that does not convert the conversion error,
// and the database's errors the database error.

#include "platform/rtl/AnsiString.h"

class TDataSet;
class TIBQuery;
class TJvMemoryData;

// The fixed statement that gives the article fill its columns.
AnsiString ArticleLabelStatement();

void FillArticleLabelData(TJvMemoryData* labelData, TIBQuery* hostData);
void FillGenericLabelData(TJvMemoryData* labelData, TDataSet* hostData);
