/*
 * Sorts the key table into scanning rows: keys are grouped by top edge, each group is ordered by
 * left edge, and the arrow groups are joined to the last ordinary row. The rows hold pointers to
 * the table's entries, not copies.
 */
#include "keyrows.h"

#include <algorithm>
#include <map>

namespace handsfree {

std::vector<std::vector<const keyboard::Key *>> keyRows()
{
    // Rows by their top; the arrows' two half rows after everything else.
    std::map<int, std::vector<const keyboard::Key *>> byTop;
    for (const keyboard::Key &key : keyboard::keyTable()) {
        if (key.kind == keyboard::KeyKind::Panel)
            continue;
        const bool arrow = key.editing == keyboard::EditingKey::Up || key.editing == keyboard::EditingKey::Left
            || key.editing == keyboard::EditingKey::Down || key.editing == keyboard::EditingKey::Right;
        // The offset gives arrows groups of their own, which the map visits last: an arrow at top
        // 150 goes under 100150, apart from an ordinary key at 150.
        byTop[arrow ? 100000 + key.top : key.top].push_back(&key);
    }
    std::vector<std::vector<const keyboard::Key *>> rows;
    std::vector<const keyboard::Key *> arrows;
    for (auto &[top, keys] : byTop) {
        std::sort(keys.begin(), keys.end(), [](const keyboard::Key *a, const keyboard::Key *b) { return a->left < b->left; });
        if (top >= 100000)
            arrows.insert(arrows.end(), keys.begin(), keys.end());
        else
            rows.push_back(keys);
    }
    if (!rows.empty())
        rows.back().insert(rows.back().end(), arrows.begin(), arrows.end());
    return rows;
}

} // namespace handsfree
