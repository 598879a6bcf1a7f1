#pragma once
// Published properties of the data components, for text form files: fields,
// queries, data sources and the memory data set. Kept apart from the classes,
// which know nothing of streaming. Safe to call more than once.

void RegisterDataStreaming();
