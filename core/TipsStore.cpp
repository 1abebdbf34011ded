#include "TipsStore.h"

#include "platform/DataFiles.h"

#include <utility>

TipsStore::TipsStore(std::string shippedTipsBytes) : shippedTipsBytes_(std::move(shippedTipsBytes)) {}

void TipsStore::load(DataFiles& files)
{
    const DataFiles::ReadResult file = files.read(TipsReadName);
    unreadable_ = !file.ok();
    unreadableError_ = file.error;
    unusableBytes_.clear();
    if (file.found) {
        TipTable read = ParseTips(file.bytes);
        if (read.declaredCount() >= 1) {
            table_ = std::move(read);
            return;
        }
        unusableBytes_ = file.bytes;
    }
    table_ = ParseTips(shippedTipsBytes_);
}

TipsStore::SaveResult TipsStore::save(DataFiles& files)
{
    SaveResult saved;
    if (!unusableBytes_.empty()) {
        if (const Result copy = files.replace(UnusableFileCopyName, unusableBytes_); !copy.ok()) {
            saved.error = "RIVO.TIP holds no tips that Rivo can read, and it could not be kept as " +
                          std::string(UnusableFileCopyName) + " (" + copy.error +
                          "), so it was left as it is. The tips settings of this run are not saved.";
            return saved;
        }
        saved.notice = "RIVO.TIP held no tips that Rivo can read, so the tips shipped with Rivo were used. The old file is kept as " +
                       std::string(UnusableFileCopyName) + ".";
    } else if (unreadable_) {
        saved.notice = "RIVO.TIP could not be read (" + unreadableError_ +
                       "), so the tips shipped with Rivo were used and are now saved in its place.";
    }
    if (const Result written = files.replace(TipsWriteName, FormatTips(table_)); !written.ok()) {
        saved.error = "The tips could not be saved to RIVO.TIP. " + written.error +
                      " The tips turned off in this run will show again next time.";
        saved.notice.clear();
        return saved;
    }
    unreadable_ = false;
    unusableBytes_.clear();
    return saved;
}
