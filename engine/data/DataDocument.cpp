/*
 * Keeps one JSON object behind a private type, and hands out a writer and a reader over that same
 * object.
 */
#include "engine/data/DataDocument.h"

#include "engine/data/Json.h"

namespace engine {

struct DataDocument::Value {
    Json json = Json::object();
};

DataDocument::DataDocument() : value_(std::make_unique<Value>()) {}
DataDocument::~DataDocument() = default;

DataOut DataDocument::out() { return DataOut::Of(value_->json); }
DataNode DataDocument::node() const { return DataNode::Of(value_->json); }

} // namespace engine
