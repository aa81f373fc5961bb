#pragma once

// ":: Sistema de Alertas ::": the logged-in user's fired alerts of the current company, with
// their criticality and age, the result table of the current one, the bin, and export. Each
// message that becomes current is marked viewed and the main window's notice is refreshed.

#include "framework/ui/frm_temp_new_form.h"
#include "salesforce/alertas.h"

#include <functional>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

class TfrmMsgAlertas : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmMsgAlertas(QWidget *parent = nullptr, db::Database *db = nullptr);

    static QString Classe(); // "TfrmMsgAlertas"
    static QString ArquivoExportacao(); // "alertas.slk" in the home folder
    // The main window's notice refresh; the shell installs it.
    static inline std::function<void()> AtualizaAvisoAlertas;

    // Lists "S" (alerts) or "N" (bin); the first message becomes current.
    void ListaAlertas(const QString &visivel);
    void AlertaAtual(int linha);
    void btnEnviarLixeiraClick();
    void btnRestaurarClick();
    void btnEsvaziarLixeiraClick();
    void btnExportarClick();
    void lblSemMensagensClick();

    const QList<MensagemAlerta> &mensagens() const { return mensagens_; }
    int linhaAtual() const { return atual_; }

    QTabWidget *pgcAlertas = nullptr;
    QTableView *grdAlertas = nullptr;
    QTableView *grdLixeira = nullptr;
    QTableView *grdDetalhe = nullptr;
    QLabel *lblSemMensagens = nullptr;
    QLabel *lblLixeiraVazia = nullptr;
    QPushButton *btnEnviarLixeira = nullptr;
    QPushButton *btnExportar = nullptr;
    QPushButton *btnRestaurar = nullptr;
    QPushButton *btnEsvaziarLixeira = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *montaAbaAlertas();
    QWidget *montaAbaLixeira();
    void preencheLista();
    void carregaDetalhe(const MensagemAlerta &m);
    void moveAtual(const QString &visivel);
    QString visivelDaAba() const;
    bool podeConfigurar() const;

    db::Database &db_;
    bool versaoOk_ = false;
    bool aberta_ = false;
    QList<MensagemAlerta> mensagens_;
    int atual_ = -1;
    QStandardItemModel *modeloLista_ = nullptr;
    QStandardItemModel *modeloDetalhe_ = nullptr;
};

} // namespace tarvo::salesforce
