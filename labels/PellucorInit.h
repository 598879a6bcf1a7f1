#pragma once
// The component classes a label format file may contain, registered with the
// class registry once, when libPellucor.so loads:
// TFloatField, TDateTimeField, TIBStringField, TIntegerField; TIBQuery,
// TDataSource; TFImpresionEtiquetas; TQRExpr, TQRLabel, TQRDBText, TQRShape;
// TQRGroup, TQRSubDetail, TQRBand, TQuickRep, TQRSysData, TQRStringsBand,
// TQRChildBand; TQRMemo, TQRExprMemo, TQRRichText, TQRDBRichText, TQRImage,
// TQRDBImage; TQRCompositeReport; TJvMemoryData.
//
// TFImpresionEtiquetas is registered in its place when its description has
// been registered before (its unit does so through
// RegisterLabelReportFormStreaming, called from here when linked in).

void RegisterLabelFormatClasses();
