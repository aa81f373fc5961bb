/*
 * Edits a company's commercial message and its payment instructions in a window that is either
 * viewing or editing. guardada_ holds the last data read from the database: mostra() copies it to
 * the widgets, lida() builds a new value from them, and SalvarExecute writes that value and reads
 * it back. CancelarExecute just shows guardada_ again. defineEdicao sets what can be used in each
 * state, and it depends on podeAlterar_, which FormShow has to fill first.
 */
#include "admin/ui/frm_msg_com.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

// The code of a row's instruction is kept in its description cell.
constexpr int kCodigo = Qt::UserRole + 1;

} // namespace

TfrmMsgCom::TfrmMsgCom(QWidget *parent)
    : TfrmMsgCom(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmMsgCom::TfrmMsgCom(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"TfrmMsgCom"_s);
    setWindowTitle(Caption());
    // The window deletes itself when closed, so a pointer kept by the code that opened it becomes
    // invalid then.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    // Makes an action with its shortcut plus a button that triggers it, so key and click take the
    // same guarded path. The inner lambda copies the method pointer f, because the parameter is
    // gone by the time the action fires.
    const auto acao = [&](const QString &texto, const QString &tecla, void (TfrmMsgCom::*f)()) {
        auto *a = new QAction(texto, this);
        a->setObjectName(texto);
        a->setShortcut(QKeySequence(tecla));
        addAction(a);
        connect(a, &QAction::triggered, this,
                [this, f] { tarvo::ui::guarded([this, f] { (this->*f)(); }); });
        auto *b = new QPushButton(texto, this);
        b->setObjectName(u"btn"_s + texto);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // A QPushButton does not follow an action by itself; this copies the enabled and visible
        // states over. It is connected before those states are first set, so the later setEnabled
        // and setVisible calls on the actions reach the buttons.
        connect(a, &QAction::changed, b, [a, b] {
            b->setEnabled(a->isEnabled());
            b->setVisible(a->isVisible());
        });
        barra->addWidget(b);
        return a;
    };
    Alterar = acao(u"Alterar"_s, u"Ctrl+A"_s, &TfrmMsgCom::AlterarExecute);
    Salvar = acao(u"Salvar"_s, u"Ctrl+S"_s, &TfrmMsgCom::SalvarExecute);
    Cancelar = acao(u"Cancelar"_s, u"Ctrl+D"_s, &TfrmMsgCom::CancelarExecute);
    barra->addStretch();
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    barra->addWidget(btnFechar);
    auto *ajuda = new QPushButton(u"Ajuda"_s, this);
    ajuda->setObjectName(u"btnAjuda"_s);
    connect(ajuda, &QPushButton::clicked, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { TfrmTemplateAjuda::ShowHelp(this); });
    barra->addWidget(ajuda);
    layout->addLayout(barra);

    pgcMsg = new QTabWidget(this);
    pgcMsg->setObjectName(u"pgcMsg"_s);
    auto *mensagem = new QWidget;
    auto *lm = new QVBoxLayout(mensagem);
    lm->addWidget(new QLabel(u"Mensagem Comercial"_s, mensagem));
    dbeMsgCom = new QLineEdit(mensagem);
    dbeMsgCom->setObjectName(u"dbeMsgCom"_s);
    dbeMsgCom->setMaxLength(40);
    dbeMsgCom->setMinimumWidth(360);
    // Listens to textEdited, which setText does not emit, so the change made inside does not call
    // this handler again. Text loaded by mostra() also bypasses it and appears as stored.
    connect(dbeMsgCom, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Typed in capitals.
        const int cursor = dbeMsgCom->cursorPosition();
        dbeMsgCom->setText(t.toUpper());
        // setText moves the cursor to the end. With "AC" and an x typed in the middle, the text
        // becomes "AXC" and the cursor returns to 2, so typing can go on there.
        dbeMsgCom->setCursorPosition(cursor);
    });
    lm->addWidget(dbeMsgCom);
    lm->addStretch();
    pgcMsg->addTab(mensagem, u"Mensagem Comercial"_s);

    auto *instrucao = new QWidget;
    auto *li = new QVBoxLayout(instrucao);
    wwchbxHabInstrucaoPgto = new QCheckBox(u"Habilita instrução de pagamento"_s, instrucao);
    wwchbxHabInstrucaoPgto->setObjectName(u"wwchbxHabInstrucaoPgto"_s);
    // Applies the current state again so that the grid follows the box at once. clicked comes from
    // the user's action, not from the setChecked call in mostra().
    connect(wwchbxHabInstrucaoPgto, &QCheckBox::clicked, this, [this] { defineEdicao(editando_); });
    li->addWidget(wwchbxHabInstrucaoPgto);
    wwdbgInstrucaoPgto = new QTableWidget(0, 2, instrucao);
    wwdbgInstrucaoPgto->setObjectName(u"wwdbgInstrucaoPgto"_s);
    wwdbgInstrucaoPgto->setHorizontalHeaderLabels({u"Descrição"_s, u"% Rejuste"_s});
    wwdbgInstrucaoPgto->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    li->addWidget(wwdbgInstrucaoPgto, 1);
    auto *botoes = new QHBoxLayout;
    btnAdicionarItens = new QPushButton(u"Adicionar"_s, instrucao);
    btnAdicionarItens->setObjectName(u"btnAdicionarItens"_s);
    btnRemoverItens = new QPushButton(u"Remover"_s, instrucao);
    btnRemoverItens->setObjectName(u"btnRemoverItens"_s);
    connect(btnAdicionarItens, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnAdicionarItensClick(); }); });
    connect(btnRemoverItens, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnRemoverItensClick(); }); });
    botoes->addWidget(btnAdicionarItens);
    botoes->addWidget(btnRemoverItens);
    botoes->addStretch();
    li->addLayout(botoes);
    li->addWidget(new QLabel(u"*Funcional para modelo de impressão 17"_s, instrucao));
    pgcMsg->addTab(instrucao, u"Instrução de Pagamento"_s);
    layout->addWidget(pgcMsg, 1);
    resize(640, 420);
}

QString TfrmMsgCom::Caption()
{
    return u":: Mensagem Comercial ::"_s;
}

void TfrmMsgCom::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once; loading again would replace an edit in progress with
    // the stored data.
    if (!mostrada_)
        tarvo::ui::guarded([this] { FormShow(); });
}

void TfrmMsgCom::FormShow()
{
    // Set before anything that can throw, so a failed first load is not tried again on the next
    // show.
    mostrada_ = true;
    const db::TRyApplicationContextUserData eu = usuarioAtual();
    // Read before defineEdicao, which combines this right with the editing state to enable
    // Alterar.
    podeAlterar_ = app::DireitosPorRotina(db_, eu.userCode, db::currentCompany(), u"Vendas"_s,
                                          u"Mensagem Comercial"_s)
                       .alterar;
    // An action the user has no right to is hidden.
    Alterar->setVisible(podeAlterar_);
    pgcMsg->setCurrentIndex(0);
    // If the read throws, the assignment does not take place: guardada_ keeps its earlier value,
    // and the window opens with that after the message.
    try {
        guardada_ = LeMensagemComercial(db_, db::currentCompany());
    } catch (const Error &e) {
        MensagemSistema(u"Não foi possível encontrar as instruções de pagamento. Msg.Original: "_s +
                            e.message(),
                        u"E"_s);
    }
    mostra();
    defineEdicao(false);
}

// Rebuilds all widgets from guardada_ and drops whatever was typed. It leaves the editing state
// alone, so callers follow it with defineEdicao.
void TfrmMsgCom::mostra()
{
    dbeMsgCom->setText(guardada_.mensagem);
    wwchbxHabInstrucaoPgto->setChecked(guardada_.habilitaInstrucao);
    // Rows are appended below, so the old ones must go first or each call would add the list
    // again.
    wwdbgInstrucaoPgto->setRowCount(0);
    for (const InstrucaoPagamento &i : std::as_const(guardada_.instrucoes)) {
        const int r = wwdbgInstrucaoPgto->rowCount();
        wwdbgInstrucaoPgto->insertRow(r);
        auto *d = new QTableWidgetItem(i.descricao);
        // A missing code is stored as a null variant, which lida() turns back into an instruction
        // without a code.
        d->setData(kCodigo, i.codigo ? QVariant(*i.codigo) : QVariant());
        wwdbgInstrucaoPgto->setItem(r, 0, d);
        wwdbgInstrucaoPgto->setItem(
            r, 1,
            new QTableWidgetItem(i.porcentagem.isNull()
                                     ? QString()
                                     : QString::number(i.porcentagem.toDouble(), 'f', 2)
                                           .replace(u'.', u',')));
    }
}

// The one place that switches between viewing and editing. It can be called repeatedly with the
// same value, as the check box does to refresh the grid.
void TfrmMsgCom::defineEdicao(bool editando)
{
    editando_ = editando;
    Alterar->setEnabled(!editando && podeAlterar_);
    Salvar->setEnabled(editando);
    Cancelar->setEnabled(editando);
    dbeMsgCom->setReadOnly(!editando);
    wwchbxHabInstrucaoPgto->setEnabled(editando);
    const bool grade = editando && wwchbxHabInstrucaoPgto->isChecked();
    // While viewing, the grid stays enabled but takes no typing, so it can still be scrolled.
    // While editing, it is greyed with the box clear and accepts typing with the box ticked.
    wwdbgInstrucaoPgto->setEnabled(!editando || grade);
    wwdbgInstrucaoPgto->setEditTriggers(grade ? QAbstractItemView::AllEditTriggers
                                              : QAbstractItemView::NoEditTriggers);
    btnAdicionarItens->setEnabled(editando);
    btnRemoverItens->setEnabled(editando);
}

// Collects the widgets into a new value without touching guardada_, so a failed save leaves the
// last stored data available to Cancelar. Instructions keep the order of the rows.
MensagemComercial TfrmMsgCom::lida() const
{
    MensagemComercial m;
    m.mensagem = dbeMsgCom->text();
    m.habilitaInstrucao = wwchbxHabInstrucaoPgto->isChecked();
    for (int r = 0; r < wwdbgInstrucaoPgto->rowCount(); ++r) {
        const QTableWidgetItem *d = wwdbgInstrucaoPgto->item(r, 0);
        const QTableWidgetItem *p = wwdbgInstrucaoPgto->item(r, 1);
        InstrucaoPagamento i;
        // Rows added in the window have no code in their cell, so codigo stays empty for them;
        // loaded rows keep theirs even when the description was changed.
        if (d && !d->data(kCodigo).isNull())
            i.codigo = d->data(kCodigo).toInt();
        i.descricao = d ? d->text() : QString();
        // When ValorDigitado yields no number, porcentagem keeps its default value and the row is
        // still included.
        if (const std::optional<double> v = ValorDigitado(p ? p->text() : QString()))
            i.porcentagem = *v;
        m.instrucoes.append(i);
    }
    return m;
}

void TfrmMsgCom::AlterarExecute()
{
    // Tests the right here as well, so that a direct call cannot start an edit that the hidden
    // action would not offer.
    if (editando_ || !podeAlterar_)
        return;
    defineEdicao(true);
}

void TfrmMsgCom::SalvarExecute()
{
    if (!editando_)
        return;
    try {
        GravaMensagemComercial(db_, db::currentCompany(), usuarioAtual().userCode, lida());
    } catch (const Error &e) {
        // The edit stays so that the user can correct and save again.
        MensagemSistema(u"Ocorreu um erro ao salvar as instruções de pagamento. Msg.Original: "_s +
                            e.message(),
                        u"E"_s);
        return;
    }
    // Reads back what was stored instead of keeping the typed value, so the rows carry the codes
    // the database returns and a later Cancelar goes back to this save.
    guardada_ = LeMensagemComercial(db_, db::currentCompany());
    mostra();
    defineEdicao(false);
}

void TfrmMsgCom::CancelarExecute()
{
    if (!editando_)
        return;
    // No database read is needed: additions, removals and typing live in the widgets until saved,
    // so showing guardada_ undoes them.
    mostra();
    defineEdicao(false);
}

void TfrmMsgCom::btnAdicionarItensClick()
{
    if (!editando_)
        return;
    const int r = wwdbgInstrucaoPgto->rowCount();
    wwdbgInstrucaoPgto->insertRow(r);
    // Both cells are created at once, empty and without a code, which marks the row as new for
    // lida().
    wwdbgInstrucaoPgto->setItem(r, 0, new QTableWidgetItem);
    wwdbgInstrucaoPgto->setItem(r, 1, new QTableWidgetItem);
    // Makes the new row current, so the user can fill it in and Remover would act on it.
    wwdbgInstrucaoPgto->setCurrentCell(r, 0);
}

void TfrmMsgCom::btnRemoverItensClick()
{
    if (!editando_ || wwdbgInstrucaoPgto->rowCount() == 0)
        return;
    if (!ConfirmacaoSistema(u"Tem certeza que deseja excluir esta instrução de pagamento?"_s,
                            u"N"_s))
        return;
    // With no current row the index is -1 and the last row is taken: of three rows, index 2 goes.
    // The row leaves just the grid here; the database changes on Salvar.
    const int r = wwdbgInstrucaoPgto->currentRow();
    wwdbgInstrucaoPgto->removeRow(r < 0 ? wwdbgInstrucaoPgto->rowCount() - 1 : r);
}

} // namespace tarvo::admin::ui
