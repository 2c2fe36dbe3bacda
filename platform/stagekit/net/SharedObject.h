#pragma once
// A locally stored record: the base of save files. It holds the record
// (`data`) and the folder and name it is stored under, and offers the
// platform steps a save file needs: the per-user storage folder, the file
// name rules, folder creation and the class and enumeration names that save
// data may hold.
//
// The base stores the record at __getPath(localPath, name) in the data text
// (runtime/Serializer.h); subclasses choose their own place.
#include <cstddef>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
class Type;
class EnumType;
}  // namespace runtime

namespace stagekit::net {

enum class SharedObjectFlushStatus { FLUSHED = 0, PENDING = 1 };

class SharedObject {
public:
    virtual ~SharedObject() = default;

    // Writes the record. minDiskSpace is accepted and not used. FLUSHED when
    // written (or when there was nothing to write), PENDING when the write
    // failed; the record stays in memory either way.
    virtual SharedObjectFlushStatus flush(int minDiskSpace = 0);
    // Empties the record and deletes the stored file (a failure to delete is
    // ignored).
    virtual void clear();

    // The per-user storage folder of the running application (from its
    // metadata "company" and "file"; "MyCompany" and "MyApplication" when
    // those are absent), ending in "/". Throws when there is none.
    static std::string storageDirectory();
    // The stored file's name for a save name: "//" becomes "/" (twice), one
    // leading and one trailing "/" go, and every part but the last becomes a
    // folder "#part/" ("saves/level" gives "#saves/level"); then ".sol".
    static std::string fileName(const std::string& name);
    // The platform's own place for a record: the storage folder, "/", the
    // local path, "/" and fileName(name), not normalised.
    static std::string __getPath(const std::string& localPath, const std::string& name);
    // Creates the folder with every missing parent; throws when it cannot.
    static void __mkdir(const std::string& dir);

    // A stored file larger than this is not read.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;
    // The data text of the record as a stored file holds it (instances only
    // of the classes __classAllowed lets through). Throws
    // runtime::Serializer::TooLarge for a record that would not be read back
    // (more than runtime::Serializer::maxValues values, or a text of more
    // than kMaxFileBytes bytes), and the serialiser's other errors ("Cannot
    // serialize function").
    static std::string __dataText(const runtime::Dynamic& record);

    // The class of that name if save data may hold its instances: the
    // prefixes "neash.", "native.", "flash.", "stagekit._v2." and
    // "stagekit._legacy." read as "stagekit.", and only classes named with
    // __allowClass are found (a save file never makes objects of other
    // classes).
    static const runtime::Type* __resolveClass(const std::string& name);
    static const runtime::EnumType* __resolveEnum(const std::string& name);
    // Lets save data hold instances of the registered class of that name.
    static void __allowClass(const std::string& name);
    static bool __classAllowed(const runtime::Type& type);

    runtime::Dynamic data = runtime::Dynamic::record();
    std::string __localPath;
    std::string __name;
};

}  // namespace stagekit::net
