#pragma once

// ":: Assistente de Configuração de Alertas": creates or edits an alert, its job, its schedule
// (the schedule register placed in a page) and its recipients. Page 4 stores the job, the alert
// and their link in one transaction; page 6 the recipients and the e-mail list in another. Only
// holders of "Configuração de Alertas" open it.

#include "framework/ui/wizard.h"
#include "salesforce/alertas.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

class TfrmCadAgendamentos;

class TfrmRyAlertas : public ui::Wizard {
    Q_OBJECT
public:
    explicit TfrmRyAlertas(QWidget *parent = nullptr, db::Database *db = nullptr);

    static QString Classe(); // "TfrmRyAlertas"
    static QString Caption();
    // The window for a user holding the routine; nullptr, after its message, otherwise.
    static QWidget *Cria();

    const Alerta &alerta() const { return alerta_; }

    int pgInicio = 0, pgDados = 0, pgValidacao = 0, pgResultado = 0, pgAgendamento = 0,
        pgUsuarios = 0, pgFim = 0;
    QRadioButton *rdbNovo = nullptr;
    QRadioButton *rdbEditar = nullptr;
    QComboBox *cbxAlertas = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtMensagem = nullptr;
    QRadioButton *rdbCriticidade[3] = {};
    QCheckBox *ckbErp = nullptr;
    QCheckBox *ckbEmail = nullptr;
    QRadioButton *rdbAtivo = nullptr;
    QRadioButton *rdbInativo = nullptr;
    QPlainTextEdit *memValidacao = nullptr;
    QPlainTextEdit *memResultado = nullptr;
    QTableView *grdUsuarios = nullptr;
    QPointer<TfrmCadAgendamentos> cadastroAgendamento;

    void ValidaInstrucao(bool validacao);

protected:
    // Closing the window (not Cancel) does not ask.
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *paginaInicio();
    QWidget *paginaDados();
    QWidget *paginaInstrucao(bool validacao);
    QWidget *paginaUsuarios();
    QWidget *paginaFim();
    void listaAlertas();
    bool saiInicio();
    bool saiDados();
    bool saiResultado();
    void entraAgendamento();
    void entraUsuarios();
    bool saiUsuarios();
    void mostraAlerta();
    Alerta alertaDasPaginas() const;

    db::Database &db_;
    bool fechando_ = false;
    Alerta alerta_;
    QList<DestinatarioAlerta> destinatarios_;
    QStandardItemModel *modeloUsuarios_ = nullptr;
};

} // namespace tarvo::salesforce
