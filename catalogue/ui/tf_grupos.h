#pragma once

// The older goods-groups register (TF_grupos, ":: Mercadorias ::"): the older registers'
// toolbar logic over the stock data module's groups, with the tax data a group proposes to its
// products ("Auto Preenchimento dos Produtos"): ICMS, base reduction, IPI, fiscal code and
// IVA-ST. Codes are the company's highest plus one, reserved in the save; a new group's
// description already in the company is refused ("Grupo já cadastrado!"), a renamed one is not.

#include "catalogue/ui/older_registers.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace tarvo::catalogue {

class TF_grupos : public TF_CadastroAntigo {
    Q_OBJECT
public:
    explicit TF_grupos(QWidget *parent = nullptr);
    TF_grupos(stock::Tdm_est &est, QWidget *parent = nullptr);
    ~TF_grupos() override;

    // Shows the fiscal text of the typed code; an unknown code leaves the lookup as it was.
    void dbeCodFiscalExit();

    QGroupBox *grbAutoPreenchimento = nullptr;
    QLineEdit *dbeICMS = nullptr;
    QLineEdit *dbeBaseICMS = nullptr;
    QLineEdit *dbeIPI = nullptr;
    QLineEdit *dbeCodFiscal = nullptr;
    QComboBox *dblckCodFiscal = nullptr; // the company's CE_FISCAL rows
    QLineEdit *dbeIvaST = nullptr;

protected:
    void newRow() override;
    void showRow() override;
    bool checkFields() override;
    void writeRow() override;
    // The stock module's group lookup, which other windows use, is read again.
    void afterSave() override;

private:
    void build();
    void fillFiscalList();
    void setTaxEditorsEnabled(bool enabled);
};

} // namespace tarvo::catalogue
