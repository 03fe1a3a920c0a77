#pragma once
#include <memory>

#include "engine/data/DataNode.h"
#include "engine/data/DataOut.h"

namespace engine {

// A data object held in memory, empty at first: fields written into it with a
// FieldWriter can be read back with a FieldReader (copying a component's data)
// without the caller handling JSON.
class DataDocument {
public:
    DataDocument();
    ~DataDocument();
    DataDocument(const DataDocument&) = delete;
    DataDocument& operator=(const DataDocument&) = delete;

    DataOut out();
    DataNode node() const;

private:
    struct Value;
    std::unique_ptr<Value> value_;
};

} // namespace engine
