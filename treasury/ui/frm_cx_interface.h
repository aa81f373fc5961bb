#pragma once

// ":: Interface CP/CR ::": the settled receipts and payments of a period and branch, ticked and
// carried into the cash movement once each.

#include "framework/ui/frm_temp_new_form.h"
#include "treasury/interface_caixa.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TfrmCXPortCont;

class TfrmCXInterface : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCXInterface(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCXInterface() override;

    void actLocalizarExecute();
    void actSalvarExecute();
    void SumTotais();
    // The tick of row `linha` of the page's grid changed.
    void marcaLinha(OrigemInterfaceCaixa origem, int linha, bool marcado);

    // The completing dialog before it runs; tests answer it.
    std::function<void(TfrmCXPortCont &)> aoAbrirPortCont;

    QComboBox *dbLckFilial = nullptr;
    QDateEdit *mskDtIni = nullptr;
    QDateEdit *mskDtFim = nullptr;
    QCheckBox *chkLanc = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QTableWidget *dbGridCR = nullptr;
    QTableWidget *dbGridCP = nullptr;
    QLabel *lblTotalGeral = nullptr;
    QLabel *lblTotalSelecionado = nullptr;

    const QList<LancamentoInterfaceCaixa> &lancamentos(OrigemInterfaceCaixa origem) const
    {
        return origem == OrigemInterfaceCaixa::Receber ? receber_ : pagar_;
    }

private:
    QList<LancamentoInterfaceCaixa> &lista(OrigemInterfaceCaixa origem);
    QTableWidget *grade(OrigemInterfaceCaixa origem) const;
    void preencheGrade(OrigemInterfaceCaixa origem);
    void mostraLinha(OrigemInterfaceCaixa origem, int linha);
    void dataAlterada(OrigemInterfaceCaixa origem, int linha);
    void fechaListas();

    db::Database &db_;
    QList<LancamentoInterfaceCaixa> receber_;
    QList<LancamentoInterfaceCaixa> pagar_;
    bool listado_ = false;
    bool preenchendo_ = false;
};

} // namespace tarvo::treasury
