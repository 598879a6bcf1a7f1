#pragma once
// The component classes a label format file may contain, registered with the
// class registry once, when libPellucor.so loads, in the order of this table.
// TQRShape comes a second time, which registers nothing more.
//
// TFImpresionEtiquetas is registered in its place when its description has
// been registered before (its unit does so through
// RegisterLabelReportFormStreaming, called from here when linked in).

inline constexpr const char* kLabelFormatClasses[] = {"TFloatField",
                                                      "TDateTimeField",
                                                      "TIBStringField",
                                                      "TIntegerField",
                                                      "TIBQuery",
                                                      "TDataSource",
                                                      "TFImpresionEtiquetas",
                                                      "TQRExpr",
                                                      "TQRLabel",
                                                      "TQRDBText",
                                                      "TQRShape",
                                                      "TQRGroup",
                                                      "TQRSubDetail",
                                                      "TQRBand",
                                                      "TQuickRep",
                                                      "TQRSysData",
                                                      "TQRStringsBand",
                                                      "TQRChildBand",
                                                      "TQRMemo",
                                                      "TQRExprMemo",
                                                      "TQRRichText",
                                                      "TQRDBRichText",
                                                      "TQRShape",
                                                      "TQRImage",
                                                      "TQRDBImage",
                                                      "TQRCompositeReport",
                                                      "TJvMemoryData"};

void RegisterLabelFormatClasses();
