#pragma once

// ":: Encerramento de MDF-e ::": authorised MDF-es of the chosen branch are moved to the closing
// list and back, and the closing event is sent for those on it. Closing needs the routine's
// right, at opening and again on the action; a run holds the branch's lock.

#include "nfe/ui/frm_mdfe_comum.h"

class QTableView;
class QTableWidget;

namespace tarvo::nfe {

class TfrmEncerramentoMDFe : public TfrmMDFeBase {
    Q_OBJECT
public:
    TfrmEncerramentoMDFe(TdmNFe &dm, StatusSefaz &status, QWidget *parent = nullptr);
    ~TfrmEncerramentoMDFe() override;

    static QString Caption(); // ":: Encerramento de MDF-e ::"
    static QString Rotina();  // "Encerramento MDFe"

    void FormShow() override;
    void CarregaMDFes();
    void btnBaixoUmClick();
    void btnCimaUmClick();
    void btnTodosClick();
    void btnTodos2Click();
    void actEncerrarExecute();

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnBaixoUm = nullptr;
    QPushButton *btnCimaUm = nullptr;
    QPushButton *btnTodos = nullptr;
    QPushButton *btnTodos2 = nullptr;
    QAction *actEncerrar = nullptr;
    QPushButton *btnEncerrar = nullptr;
    QTableWidget *grdAutorizados = nullptr;
    QTableWidget *grdEncerramento = nullptr;
    QTableView *grdResultados = nullptr;

private:
    // Situation `situacao` for the rows of the list (company, branch, number and series).
    void mudaSituacao(const db::RowSet &lista, QList<qsizetype> linhas, int situacao);
    void preencheResultados();
    db::RowSet autorizados_;
    db::RowSet encerramento_;
};

} // namespace tarvo::nfe
