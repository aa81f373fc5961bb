#pragma once

// ":: Ajuste Lançamentos de Saídas ::": how an issued invoice stands in the exit book. The list
// comes from the exit-book view; "Alterar" opens the invoice with its items for correction and
// "Salvar" writes the invoice and its items together, the totals following the items.

#include "framework/ui/frm_temp_new_form.h"

#include <QVariantList>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmAjustaFiscalSaidas : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmAjustaFiscalSaidas(db::Database &db, int company, QWidget *parent = nullptr);

    enum Opcao { FornecedorCliente, NumNF, Cfop, Cnpj, Data };
    void Pesquisa();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    // The invoice's totals from the items; false (with the message) when an item does not add up.
    bool TotalizaItens();

    QTabWidget *pgcPrincipal = nullptr;
    QRadioButton *rbOpcoes[5] = {};
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QCheckBox *chkTodos = nullptr;
    QLabel *lblDtBase = nullptr;
    QDateEdit *dtpDtBase = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdLista = nullptr;
    QLineEdit *edtFilial = nullptr, *edtDtSaida = nullptr, *edtDtEmissao = nullptr,
              *edtNF = nullptr, *edtCfop = nullptr, *edtCliente = nullptr, *edtEspecie = nullptr,
              *edtSerie = nullptr;
    QTableWidget *grdItens = nullptr;
    QLineEdit *edtTotais[5] = {}; // contábil, base, ICMS, isentas, outras

private:
    void carregaLista(const QString &condicao, const QVariantList &params);
    void carregaNota();
    void editando(bool sim);
    void visibilidadeData();

    db::Database &db_;
    int company_;
    QString condicao_;
    QVariantList params_;
    bool editando_ = false;
};

} // namespace tarvo::invoicing
