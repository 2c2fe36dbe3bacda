#pragma once
// The file behind a save slot: one per save file, kept in a cache for the
// life of the process. It reads its file when first opened, writes it on
// flush and when the application exits, and deletes it on clear. A flush
// of an unchanged record writes nothing while the file still is the one
// this object last read or wrote, or holds a save that another program
// wrote meanwhile; a file deleted, emptied or spoilt since is written again.
//
// The file is <save folder>/<name>.sol, where the save folder is the local
// path beside the company folder of the per-user storage folder (the company
// folder itself when no path is given); its content is the record in the
// data text (runtime/Serializer.h).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orb/OrbClass.h"
#include "runtime/File.h"
#include "stagekit/net/SharedObject.h"

namespace orb::util {

class OrbSharedObject : public stagekit::net::SharedObject {
    ORB_CLASS(OrbSharedObject, stagekit::net::SharedObject)

    // The open files in the order they were opened, keyed by the file's path.
    using Cache = std::vector<std::pair<std::string, std::shared_ptr<OrbSharedObject>>>;

    void construct() {}

    // The open object for this name and local path, or a new one that has read
    // its file (an unreadable file gives an empty record and a message). Raises
    // stagekit::errors::Error for an empty or absent name and for a local path
    // with a ".." segment. Two ways of naming one file give one object.
    static std::shared_ptr<OrbSharedObject> getLocal(
        const std::optional<std::string>& name, const std::optional<std::string>& localPath = std::nullopt);
    // The full path of the file (an empty local path means the default one).
    static std::string getPath(std::string localPath, const std::string& name);
    // The file's content (at getPath, else at the platform's own place), or
    // nothing when nothing is at either path. Throws when what is there
    // cannot be read: only a regular file within the save bound is read.
    // `stamp`, when given, is set to the stamp of the file read at getPath,
    // or to nothing when the content comes from the platform's place or there
    // is none.
    static std::optional<std::string> getData(const std::string& name, const std::string& localPath,
                                              std::optional<runtime::File::Stamp>* stamp = nullptr);
    // The application's company name made safe ("Orb" when it has none).
    static std::string getDefaultLocalPath();
    // Creates the cache and hooks the exit flush to the running application.
    static void init();
    // Flushes every open object; one that fails is reported and the rest are
    // still written.
    static void onExit(int exitCode);

    // Writes the record (a record without fields deletes a file it had
    // written or read instead). The argument is not used. A record whose
    // text is the one last read from the file or written there is written
    // again only when the file no longer holds a save: the flush is FLUSHED
    // with the file as it is while it is the file this object last read or
    // wrote (its stamp says so, with nothing read), or while it holds a text
    // that reads as a record, another program's newer save. A file deleted
    // since is written again with no line; one emptied since with the line
    // "Save file <path> was emptied by another program; it is written
    // again"; one that holds no save (other bytes, a folder) as a changed
    // record replaces another program's file. A changed record is
    // written; when the file was changed by another program since this
    // object read or wrote it, the write goes ahead all the same (the last
    // writer wins) and one line says so, "Save file <path> was changed by
    // another program; it is replaced" (with ", a link to <file>," after the
    // path when the save file is a link). A write that
    // cannot be done (a record too large to be read back, a full or
    // read-only disk, a link at the path that leads to no file) is PENDING
    // and says so in one line, "Save file <path> could not be written:
    // <reason>" (with ", a link to <file>," after the path when the save
    // file is a link and the write was to be at its end); the file keeps
    // what it held. The serialiser's errors
    // ("Cannot serialize function") reach the caller.
    stagekit::net::SharedObjectFlushStatus flush(int minDiskSpace = 0) override;
    void clear() override;

    // Null until init; tests may reset it to start from no open files.
    static std::shared_ptr<Cache> all;

    // True while the file holds a record this object read or wrote.
    bool _fileHoldsRecord = false;
    // The text this object last read from its file (at getPath) or wrote
    // there, as its length and MD5 digest (empty when there is none: nothing
    // was read there, or this object deleted the file); a save can be
    // 64 MiB, so the text itself is not kept. And the file's stamp at that
    // read or write (nothing when no file was there), to tell another
    // program's write.
    std::size_t _textSize = 0;
    std::string _textDigest;
    std::optional<runtime::File::Stamp> _fileStamp;
};

}  // namespace orb::util
