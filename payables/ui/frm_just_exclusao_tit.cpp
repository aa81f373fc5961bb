/*
 * Asks why a title is being deleted and leaves the answer in public members that the caller reads
 * after the dialog closes. Saving checks the trimmed text and accepts only when it is long enough.
 * Fechar, Ctrl+F, Esc and the window's close box all end in reject(), which wipes the answer, so a
 * dialog shown twice cannot hand back an earlier reason.
 */
#include "payables/ui/frm_just_exclusao_tit.h"

#include "framework/core/messages.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

// The comparison ignores outer blanks but not case: " CR " gives "CR", while "cr" falls to "CP".
TfrmJustExclusaoTit::TfrmJustExclusaoTit(const QString &origem, QWidget *parent)
    : QDialog(parent), Origem(origem.trimmed() == u"CR"_s ? u"CR"_s : u"CP"_s)
{
    setObjectName(u"frmJustExclusaoTit"_s);
    setWindowTitle(u":: Justificativa Exclusão Títulos ::"_s);
    setModal(true);
    btnSalvar = new QPushButton(u"Salvar"_s, this);
    btnSalvar->setObjectName(u"btnSalvar"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    memJustificativa = new QPlainTextEdit(this);
    memJustificativa->setObjectName(u"memJustificativa"_s);
    memJustificativa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The stored reason holds 80 characters: the text never grows past them.
    connect(memJustificativa, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = memJustificativa->toPlainText();
        if (texto.size() <= kMaximo)
            return;
        // setPlainText() fires textChanged again; that second pass finds 80 characters and
        // returns, so the nesting stops there. It also sends the cursor to the start, hence the
        // move to the end.
        memJustificativa->setPlainText(texto.left(kMaximo));
        memJustificativa->moveCursor(QTextCursor::End);
    });
    auto *barra = new QHBoxLayout;
    barra->addWidget(btnSalvar);
    barra->addWidget(btnFechar);
    barra->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(new QLabel(u"Justificativa"_s, this));
    layout->addWidget(memJustificativa, 1);
    resize(460, 220);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmJustExclusaoTit::btnSalvarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmJustExclusaoTit::btnFecharClick);
    auto *fechar = new QShortcut(QKeySequence(u"Ctrl+F"_s), this);
    connect(fechar, &QShortcut::activated, this, &TfrmJustExclusaoTit::btnFecharClick);
}

void TfrmJustExclusaoTit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    memJustificativa->setFocus();
}

void TfrmJustExclusaoTit::btnSalvarClick()
{
    const QString texto = memJustificativa->toPlainText().trimmed();
    const auto recusa = [this](const QString &mensagem) {
        ExclusaoConfirmada = false;
        JustificativaExclusao.clear();
        MensagemSistema(mensagem, u"I"_s);
        memJustificativa->setFocus();
    };
    if (texto.isEmpty())
        return recusa(u"Informe a justificativa da exclusão do título!"_s);
    // Blanks around the text do not count: "duplicado" followed by ten spaces measures 9 and is
    // refused.
    if (texto.size() < kMinimo)
        return recusa(u"Justificativa da exclusão do título deve ter no mínimo 15 caracteres!"_s);
    ExclusaoConfirmada = true;
    JustificativaExclusao = texto.left(kMaximo);
    accept();
}

void TfrmJustExclusaoTit::btnFecharClick()
{
    reject();
}

void TfrmJustExclusaoTit::reject()
{
    // Cleared before the base call, so that handlers of rejected() already see no confirmation.
    ExclusaoConfirmada = false;
    JustificativaExclusao.clear();
    QDialog::reject();
}

} // namespace tarvo::payables
