#pragma once

// The two personnel menus: ":: Departamento Pessoal ::" (employees, sectors, positions; each
// choice writes the usage row) and "Mód. Depto Pessoal" (the department-personnel employees,
// the financial sheet and the expense types; no usage row).

#include "framework/ui/module_menu_window.h"

namespace tarvo::hr {

class TfrmMnuDepartamentoPessoal : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuDepartamentoPessoal(QWidget *parent = nullptr);
    static QString Caption(); // ":: Departamento Pessoal ::"
};

class TfrmMnuDpPessoal : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuDpPessoal(QWidget *parent = nullptr);
    static QString Caption(); // "Mód. Depto Pessoal"
};

} // namespace tarvo::hr
