/*
 * Keeps preferences in one map of variants and counts every call as a read or a write, whether or
 * not the key exists. A setter replaces value and type together: after SetFloat on a key that held
 * an integer, GetInt returns its default.
 */
#include "engine/platform/MemoryPreferenceStore.h"

int32_t MemoryPreferenceStore::GetInt(const std::string& key, int32_t defaultValue) {
  ++reads;
  return StoredValueOr<int32_t>(values_, key, defaultValue);
}

void MemoryPreferenceStore::SetInt(const std::string& key, int32_t value) {
  ++writes;
  values_[key] = value;
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) {
  ++reads;
  return StoredValueOr<float>(values_, key, defaultValue);
}

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) {
  ++writes;
  values_[key] = value;
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
  ++reads;
  return StoredValueOr<std::string>(values_, key, defaultValue);
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
  ++writes;
  values_[key] = value;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) {
  ++reads;
  // Ignores the type, so this can be true while a getter of another type returns its default.
  return values_.count(key) > 0;
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
  ++writes;
  values_.erase(key);
}

void MemoryPreferenceStore::DeleteAll() {
  ++writes;
  values_.clear();
}
