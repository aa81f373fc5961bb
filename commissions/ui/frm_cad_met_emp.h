#pragma once

// ":: Metas Comerciais da Empresa ::": the company's monthly goal with the average invoicing
// of the months before it and the goal per period (commissions/metas_empresa.h), and the two
// older windows over the goals data module: ":: Metas Comercias Períodos ::" and
// ":: Metas Comerciais dos Vendedores ::", which list the company's rows (how periods and the
// older seller goals are entered is not settled: their record actions stay off).

#include "commissions/metas_empresa.h"
#include "commissions/tdm_vendas_ger_metas.h"
#include "framework/ui/frm_temp_new_form.h"

class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolBar;

namespace tarvo::commissions {

class TfrmCadMetEmp : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCadMetEmp(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCadMetEmp() override;

    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void GerarInformacoes();
    // Leaving "Núm.períodos para análise".
    void edtNumPeriodoExit();

    QLineEdit *edtMes = nullptr;
    QLineEdit *edtAno = nullptr;
    QLineEdit *edtFatMedio = nullptr;
    QLineEdit *edtPercCresc = nullptr;
    QLineEdit *edtMeta = nullptr;
    QLineEdit *edtNumPeriodo = nullptr;
    QLineEdit *edtMetaPeriodo = nullptr;
    QPushButton *btnGerar = nullptr;
    QTableView *grdMetas = nullptr;
    QTableWidget *grdFaturamentos = nullptr;
    Tdm_VendasGerMetas dm;

private:
    void montaTela();
    void estado(bool editando);
    void fechaFaturamentos();
    void lista();

    db::Database &db_;
    std::optional<std::pair<int, int>> anterior_;
    db::RowSet faturamentos_;
};

// The older periods and seller goals windows: the company's rows of the module, listed.
class TfrmCadMetPer : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCadMetPer(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCadMetPer() override;
    QTableView *grdPeriodos = nullptr;
    Tdm_VendasGerMetas dm;
};

class TfrmCadMetVdr : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCadMetVdr(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCadMetVdr() override;
    QTableView *grdVendedores = nullptr;
    Tdm_VendasGerMetas dm;
};

} // namespace tarvo::commissions
