#pragma once
// A named save slot: a record of values (`data`) kept in a file under the
// user's storage folder. A slot is bound to a name and an optional folder
// path, changed in memory through `data`, and written with flush. `status`
// says whether it is bound and carries the last write error.
//
//   auto slot = OrbSave::make();
//   if (slot->bind("progress")) {
//       slot->data.asRecord().set("level", 3);
//       slot->flush();
//   }
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "orb/util/OrbSaveStatus.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace runtime {
class EReg;
}

namespace orb::util {

class OrbSharedObject;

class OrbSave : public runtime::Object, public IOrbDestroyable {
    ORB_CLASS(OrbSave, void)

    void construct() {}

    // The characters that cannot stand in a save name or folder, in runs
    // (space ~ % & \ ; : " ' , < > ? #); compiled once.
    static runtime::EReg& invalidChars();
    // The text with every run of invalid characters replaced by one "-".
    static std::string validate(const std::string& text);
    static std::string validateAndWarn(const std::string& text, const std::string& label);

    // Binds the slot to the file of this name and folder (both validated) and
    // shares its record. False (and EMPTY) when the name or folder is refused.
    bool bind(const std::string& name, const std::optional<std::string>& path = std::nullopt);
    // Writes the file. False when the slot is not bound or the write failed
    // (the status then holds the error). minFileSize is not used.
    bool flush(int minFileSize = 0);
    // Empties the record and deletes the file.
    bool erase();
    // Copies the fields of sourceData (a record or an instance) into data,
    // keeping existing fields unless overwrite, then flushes. A source without
    // fields writes nothing and gives true.
    bool mergeData(const runtime::Dynamic& sourceData, bool overwrite = false, int minFileSize = 0);
    // Merges the data of the slot (name, path) into this one, existing fields
    // kept, and erases that slot when eraseOld. The third and fifth arguments
    // have no effect.
    bool mergeDataFrom(const std::string& name, const std::optional<std::string>& path = std::nullopt,
                       bool unused = false, bool eraseOld = true, int unusedSize = 0);
    bool isEmpty() const;
    // Unbinds the slot; the file object stays open and its record unwritten.
    void destroy() override;
    // True exactly when the status is BOUND.
    bool checkStatus() const;

    // A field of a bound slot read as a number (nothing when the slot is not
    // bound, the field is absent or null, or it is no number) or as a flag.
    std::optional<double> readNumber(std::string_view field) const;
    std::optional<bool> readFlag(std::string_view field) const;

    runtime::Dynamic data;
    OrbSaveStatus status = OrbSaveStatus::EMPTY();
    std::shared_ptr<OrbSharedObject> _sharedObject;
};

}  // namespace orb::util
