#pragma once

// ":: PCP - Horas Disponíveis X Posto Trabalho ::" and ":: PCP - Mão de Obra Direta ::": the
// hours a work post has in a parameter's period, and the direct labour of a post, on the
// maintenance template. Saves and deletes go through the rules (checks, rights, audit in one
// transaction).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::production {

class TfrmPCPHrsDisp : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPCPHrsDisp(QWidget *parent = nullptr);
    ~TfrmPCPHrsDisp() override;

    static QString Caption(); // ":: PCP - Horas Disponíveis X Posto Trabalho ::"

    void FormShow() override;
    void actNovoExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void actImprimirExecute();
    // The post search, while a row is edited.
    void actPesqPTExecute();
    // The row's post as the search gives it.
    void UsaPosto(int codPosto, const QString &descricao);
    // The branch's current parameters; a branch change while editing clears the row's.
    void CarregaParametrosProducao();

    QAction *actImprimir = nullptr;
    QComboBox *dblcbFilial = nullptr;
    QComboBox *dblcbParam = nullptr;
    QLineEdit *dbeDtIni = nullptr;
    QLineEdit *dbeDtFim = nullptr;
    QLineEdit *dbeCodPosto = nullptr;
    QToolButton *btnPesqPT = nullptr;
    QLineEdit *dbeDescPosto = nullptr;
    QLineEdit *dbeQtdHrs = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaDetalhe();
    void abreLista(bool todos);
    void escolheParametro();

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    bool carregando_ = false;
};

class TfrmPCPMOPostoTrab : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPCPMOPostoTrab(QWidget *parent = nullptr);
    ~TfrmPCPMOPostoTrab() override;

    static QString Caption(); // ":: PCP - Mão de Obra Direta ::"

    void FormShow() override;
    void actNovoExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void actImprimirExecute();
    void actPesqPTExecute();
    void UsaPosto(int codPosto, const QString &descricao);

    QAction *actImprimir = nullptr;
    QLineEdit *dbeCodPosto = nullptr;
    QToolButton *btnPesqPT = nullptr;
    QLineEdit *dbeDescPosto = nullptr;
    QLineEdit *dbedtDescMO = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaDetalhe();
    void abreLista(bool todos);

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::production
