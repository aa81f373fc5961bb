#pragma once

#include <functional>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::retail {

// Registers the van-sales and register windows by class name. `fornecedores`: the program's supplier
// records, which the supplier search moves through (null while there are none).
void registerRetailWindows(std::function<db::Dataset *()> fornecedores = {});

} // namespace tarvo::retail
