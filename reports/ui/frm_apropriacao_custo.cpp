/*
 * Maintains the company's cost appropriations in a grid with one description field below it. Novo
 * and Alterar open an edit, Salvar writes it and Excluir removes the selected row; after a
 * successful write the grid is loaded again from the database. Two members carry the edit between
 * clicks: editandoAlgo_ tells whether one is open, and editando_ holds the code being altered or
 * is empty for a new record. The rules on what may be changed or deleted come from outside
 * functions that return a refusal text, empty when the action is allowed.
 */
#include "reports/ui/frm_apropriacao_custo.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "reports/formacao_custo.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TfrmApropriacaoCusto::TfrmApropriacaoCusto(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmApropriacaoCusto"_s);
    setWindowTitle(u":: Apropriação do custo ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(640, 420);
    auto *layout = new QVBoxLayout(this);
    auto *botoes = new QHBoxLayout;
    const auto botao = [&](const QString &t, const char16_t *n) {
        auto *b = new QPushButton(t, this);
        b->setObjectName(QString::fromUtf16(n));
        botoes->addWidget(b);
        return b;
    };
    btnNovo = botao(u"Novo"_s, u"btnNovo");
    btnAlterar = botao(u"Alterar"_s, u"btnAlterar");
    btnSalvar = botao(u"Salvar"_s, u"btnSalvar");
    btnExcluir = botao(u"Excluir"_s, u"btnExcluir");
    botoes->addStretch(1);
    QPushButton *fechar = botao(u"Fechar"_s, u"btnFechar");
    layout->addLayout(botoes);
    dbGridMain = new QTableWidget(0, 2, this);
    dbGridMain->setObjectName(u"dbGridMain"_s);
    dbGridMain->setHorizontalHeaderLabels({u"Código"_s, u"Descrição"_s});
    // Cells are read-only; a description is changed only through edtDescricao, so it passes
    // through actSalvarExecute.
    dbGridMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGridMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGridMain->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(dbGridMain, 1);
    auto *registro = new QHBoxLayout;
    registro->addWidget(new QLabel(u"Descrição"_s, this));
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(25);
    // Disabled until Novo or Alterar opens an edit, and again after a successful save.
    edtDescricao->setEnabled(false);
    registro->addWidget(edtDescricao, 1);
    layout->addLayout(registro);
    connect(btnNovo, &QPushButton::clicked, this, [this] { actNovoExecute(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { actAlterarExecute(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ui::guarded([this] { actExcluirExecute(); }); });
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    // Runs before the first load so that the rows it seeds already show in the grid.
    SemeiaApropriacoesCusto(db_, db::currentCompany());
    Pesquisa();
}

void TfrmApropriacaoCusto::Pesquisa()
{
    // Emptying the grid also drops the current row, so after a reload codigoAtual gives 0 until a
    // row is selected again.
    dbGridMain->setRowCount(0);
    QSqlQuery q = db_.exec(u"SELECT COD_APROP_CUSTO, DESCRICAO FROM CT_APROPRIACAO_CUSTO WHERE"
                           " COD_EMP = ? ORDER BY DESCRICAO"_s,
                           {db::currentCompany()});
    while (q.next()) {
        const int r = dbGridMain->rowCount();
        dbGridMain->insertRow(r);
        auto *codigo = new QTableWidgetItem(q.value(0).toString());
        codigo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbGridMain->setItem(r, 0, codigo);
        dbGridMain->setItem(r, 1, new QTableWidgetItem(q.value(1).toString()));
    }
}

// Returns the selected row's code, or 0 when no row is current; callers treat 0 as nothing to do.
// The code is read back from the cell text, so column 0 must hold the plain number that Pesquisa
// puts there.
int TfrmApropriacaoCusto::codigoAtual() const
{
    const int r = dbGridMain->currentRow();
    return r >= 0 ? dbGridMain->item(r, 0)->text().toInt() : 0;
}

void TfrmApropriacaoCusto::actNovoExecute()
{
    // An empty editando_ is what marks the record as new when it is saved, so a code left from an
    // earlier Alterar has to be cleared.
    editando_.reset();
    editandoAlgo_ = true;
    edtDescricao->clear();
    edtDescricao->setEnabled(true);
    edtDescricao->setFocus();
}

void TfrmApropriacaoCusto::actAlterarExecute()
{
    const int codigo = codigoAtual();
    if (codigo <= 0)
        return;
    // Checked before any state changes, so a refused alteration leaves an edit already open as it
    // was.
    if (const QString r = RecusaAlteracaoApropriacao(codigo); !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return;
    }
    // The code is fixed at this point. Selecting another row before saving does not redirect the
    // save to that row.
    editando_ = codigo;
    editandoAlgo_ = true;
    edtDescricao->setText(dbGridMain->item(dbGridMain->currentRow(), 1)->text());
    edtDescricao->setEnabled(true);
    edtDescricao->setFocus();
}

// Returns true only when the record was written. With no edit open it returns false without a
// message.
bool TfrmApropriacaoCusto::actSalvarExecute()
{
    if (!editandoAlgo_)
        return false;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    try {
        GravaApropriacaoCusto(db_, {db::currentCompany(), editando_, edtDescricao->text()},
                              user.name, user.userCode);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        // The edit stays open with the typed text, so the user can correct it and save again.
        return false;
    }
    editandoAlgo_ = false;
    edtDescricao->setEnabled(false);
    // Reloading, rather than patching one row, brings in a new record's code and puts the
    // description in its sorted place.
    Pesquisa();
    return true;
}

void TfrmApropriacaoCusto::actExcluirExecute()
{
    const int codigo = codigoAtual();
    if (codigo <= 0)
        return;
    if (const QString r = RecusaExclusaoApropriacao(db_, db::currentCompany(), codigo); !r.isEmpty()) {
        // A refusal for a system code is shown as "I", for a code above kUltimaApropriacaoSistema
        // as "E".
        MensagemSistema(r, codigo <= kUltimaApropriacaoSistema ? u"I"_s : u"E"_s);
        return;
    }
    // Asked after the refusal check, so the user never confirms a deletion that is already known
    // to be refused.
    if (!ConfirmacaoSistema(u"Confirma a exclusão do registro?"_s, u"N"_s))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    try {
        ExcluiApropriacaoCusto(db_, db::currentCompany(), codigo, user.userCode);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    Pesquisa();
}

} // namespace tarvo::reports
