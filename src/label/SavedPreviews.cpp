#include "label/SavedPreviews.h"

#include "label/TLabelPrivate.h"

namespace {

class FingerprintedOutput : public ByteOutput {
public:
  FingerprintedOutput(std::unique_ptr<ByteOutput> stream, QCryptographicHash& hash)
      : stream_(std::move(stream)), hash_(hash) {}
  bool write(const char* src, qint64 n) override {
    hash_.addData(QByteArrayView(src, n));
    return stream_->write(src, n);
  }
  void rewind() override {
    hash_.reset();
    stream_->rewind();
  }
  bool flush() override { return stream_->flush(); }

private:
  std::unique_ptr<ByteOutput> stream_;
  QCryptographicHash& hash_;
};

}  // namespace

std::unique_ptr<ByteOutput> SaveFingerprint::Watch(std::unique_ptr<ByteOutput> stream) {
  hashes_.push_back(std::make_unique<QCryptographicHash>(QCryptographicHash::Md5));
  return std::make_unique<FingerprintedOutput>(std::move(stream), *hashes_.back());
}

QByteArray SaveFingerprint::Result() const {
  QByteArray result;
  for (const auto& hash : hashes_)
    result += hash->result();
  return result;
}

const SavedPreviews::Records* SavedPreviews::Find(const QByteArray& key) const {
  return !key.isEmpty() && key == key_ ? &records_ : nullptr;
}

void SavedPreviews::Keep(QByteArray key, Records records) {
  key_ = std::move(key);
  records_ = std::move(records);
}

SavedPreviews& SavedPreviews::Of(TLabel& label) { return TLabelPrivate::of(label).Previews; }
