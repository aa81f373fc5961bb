#pragma once

// ":: Gerenciamento B2B ::": the assistant that, for one B2B store of the company, creates or
// changes the job of each integration group (products, customers, prices, orders), adjusts the
// schedule of the job just saved (the schedule register placed in a page) and checks that
// every group has its job and schedule. The jobs go through salesforce/jobs_b2b.h.

#include "framework/ui/wizard.h"
#include "salesforce/jobs_b2b.h"

#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

class TfrmCadAgendamentos;

class TfrmB2BGerenciamento : public ui::Wizard {
    Q_OBJECT
public:
    explicit TfrmB2BGerenciamento(QWidget *parent = nullptr, db::Database *db = nullptr);
    static QString Classe(); // "TfrmB2BGerenciamento"

    struct PaginaJob {
        QString grupo;
        QLineEdit *loja = nullptr, *id = nullptr, *filial = nullptr;
        QRadioButton *pular = nullptr, *novo = nullptr, *altera = nullptr;
        QComboBox *jobs = nullptr;
        QGroupBox *cadastro = nullptr;
        QLineEdit *nome = nullptr;
        QComboBox *integracao = nullptr, *situacao = nullptr, *contingencia = nullptr;
        QList<IntegracaoB2B> integracoes;
        QList<JobB2B> lista;
        JobB2B job;
        bool emEdicao = false; // a new job or a free one being changed
    };

    int pgInicio = 0, pgValidacao = 0, pgFim = 0;
    int pgJob[4] = {}, pgAgenda[4] = {};
    QTableWidget *wwdbgrdB2BParam = nullptr;
    PaginaJob paginas[4];
    QPointer<TfrmCadAgendamentos> agendas[4];
    QLabel *linhaJob[4] = {}, *linhaAgenda[4] = {};
    int ultimoJobSalvo() const { return ultimoJob_; }

    void escolheOpcao(int grupo);
    void escolheJob(int grupo);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Loja {
        int codDiv = 0;
        int idLoja = 0;
        QString nome, filial;
    };
    QWidget *paginaInicio();
    QWidget *paginaJob(int grupo);
    QWidget *paginaValidacao();
    QWidget *paginaFim();
    void listaLojas();
    const Loja *lojaEscolhida() const;
    bool saiInicio();
    void entraJob(int grupo);
    bool saiJob(int grupo);
    void entraAgenda(int grupo);
    bool saiAgenda(int grupo);
    void entraValidacao();
    void mostraJob(int grupo);

    db::Database &db_;
    QList<Loja> lojas_;
    int ultimoJob_ = 0;
};

} // namespace tarvo::salesforce
