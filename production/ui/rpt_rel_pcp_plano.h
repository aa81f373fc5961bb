#pragma once

// The filter window of a plan's report (production or sales plan): the clerk types or searches
// the plan and chooses the layout; a plan given by the caller is printed instead, once.

#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_rel.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

// What tells one plan's report from the other.
struct RelatorioPlanoPcp {
    QString objeto;          // the window's object name
    QString titulo;          // the window's caption
    QString nome;            // "Plano de Vendas", in the label and the messages
    QString tabela;          // the plans' table
    QString colunaCodigo;    // its code column (also the search's answer)
    QString colunaDescricao; // its description column
    // The plan search; the chosen row, or empty.
    std::function<QVariantMap(db::Database &, QWidget *)> pesquisa;
    // The company's plan read and laid out.
    std::function<report::Document(db::Database &, int empresa, int plano, bool analitico)> imprime;
};

class TrptrelPCPPlano : public TfrmTempRel {
    Q_OBJECT
public:
    TrptrelPCPPlano(RelatorioPlanoPcp relatorio, QWidget *parent);

    bool actImprimirExecute() override;
    // The typed code's description, or the plan search when no code is typed.
    void ConfereCodigo();

    QLineEdit *edtCodPlano = nullptr;
    QPushButton *btnPesqPlano = nullptr;
    QLineEdit *edtDescPlano = nullptr;
    QRadioButton *rdbSintetico = nullptr;
    QRadioButton *rdbAnalitico = nullptr;

protected:
    // The plan printed instead of the typed one (0: the typed one); forgotten once printed.
    int codPlanoChamador_ = 0;

private:
    db::Database &db_;
    RelatorioPlanoPcp relatorio_;
};

} // namespace tarvo::production
