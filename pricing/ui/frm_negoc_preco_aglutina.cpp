/*
 * Lets the user pick one customer, counts that customer's open negotiations in the current company
 * and merges them under a single code. A typed code and one from the lookup both pass through
 * edtCodCliExit, mostraCliente and EnomeEnter, which sets quantidade_ and so decides whether
 * Salvar is enabled. Typing in the code field resets that state until the customer is looked up
 * again. A successful merge announces the code and closes through actFecharExecute, which first
 * runs the caller's aoFechar.
 */
#include "pricing/ui/frm_negoc_preco_aglutina.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "pricing/negociacao_precos.h"
#include "pricing/ui/consultas_modais.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tarvo::pricing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

const char *rotuloQuantidade = "Quantidade de Negociações: ";

} // namespace

TfrmNegocPrecoAglutina::TfrmNegocPrecoAglutina(db::Database &db, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmNegocPrecoAglutina"));
    setWindowTitle(S(" :: Aglutina Negociações :: "));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 0);
    edtCodCli = new QLineEdit(this);
    edtCodCli->setObjectName(QStringLiteral("edtCodCli"));
    edtCodCli->setFixedWidth(90);
    edtCodCli->setAlignment(Qt::AlignRight);
    // At most nine digits, so the largest code, 999999999, still fits the int that toInt returns.
    // Empty text matches too, which matters because QLineEdit emits editingFinished only for
    // acceptable input: leaving the field blank still runs edtCodCliExit.
    edtCodCli->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edtCodCli));
    btnPesquisar = new QToolButton(this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setText(QStringLiteral("..."));
    Enome = new QLineEdit(this);
    Enome->setObjectName(QStringLiteral("Enome"));
    Enome->setReadOnly(true);
    Enome->setMinimumWidth(280);
    auto *linha = new QHBoxLayout;
    linha->addWidget(edtCodCli);
    linha->addWidget(btnPesquisar);
    linha->addWidget(Enome, 1);
    grid->addLayout(linha, 0, 1);
    lblQuantidade = new QLabel(S(rotuloQuantidade), this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    grid->addWidget(lblQuantidade, 1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setEnabled(false);
    // QDialog lets Enter press an auto-default button, so without this Enter in the code field
    // could start the merge instead of just ending the edit.
    btnSalvar->setAutoDefault(false);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    // textEdited fires for typing but not for setText, so mostraCliente can fill the field without
    // wiping the name and count it is about to show.
    connect(edtCodCli, &QLineEdit::textEdited, this, [this] {
        Enome->clear();
        quantidade_ = 0;
        lblQuantidade->setText(S(rotuloQuantidade));
        btnSalvar->setEnabled(false);
    });
    connect(edtCodCli, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodCliExit(); }); });
    connect(btnPesquisar, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { actPesquisarExecute(); }); });
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(btnFechar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actFecharExecute(); }); });
}

TfrmNegocPrecoAglutina::~TfrmNegocPrecoAglutina()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// The code goes in first because EnomeEnter reads the customer back from edtCodCli.
void TfrmNegocPrecoAglutina::mostraCliente(int codigo, const QString &nome)
{
    edtCodCli->setText(QString::number(codigo));
    Enome->setText(nome);
    EnomeEnter();
    Enome->setFocus();
}

// A code of 0, from an empty field or from "000", clears the field quietly instead of reporting an
// unknown customer.
void TfrmNegocPrecoAglutina::edtCodCliExit()
{
    const int codigo = edtCodCli->text().toInt();
    if (edtCodCli->text().isEmpty() || codigo <= 0) {
        edtCodCli->clear();
        Enome->clear();
        return;
    }
    // Only a customer the user may see (the current company's).
    if (const auto nome = app::NomeFantasiaCliente(db_, db::currentCompany(), codigo))
        mostraCliente(codigo, nome->trimmed());
    else
        MensagemSistema(S("Cliente não cadastrado!"), QStringLiteral("I"));
}

void TfrmNegocPrecoAglutina::actPesquisarExecute()
{
    int codigo = 0;
    if (pesquisaCliente) {
        codigo = pesquisaCliente();
    } else {
        codigo = ConsultaClienteModal(this);
    }
    if (codigo <= 0)
        return;
    // The chosen code takes the same check as a typed one, so whatever the pesquisaCliente hook
    // returns is still looked up in the current company.
    edtCodCli->setText(QString::number(codigo));
    edtCodCliExit();
}

void TfrmNegocPrecoAglutina::EnomeEnter()
{
    quantidade_ = ContaNegociacoesAbertas(db_, db::currentCompany(), edtCodCli->text().toInt());
    lblQuantidade->setText(S(rotuloQuantidade) + QString::number(quantidade_));
    // Merging needs at least two negotiations: a count of 3 enables Salvar, a count of 1 or 0
    // leaves it off.
    btnSalvar->setEnabled(quantidade_ > 1);
}

void TfrmNegocPrecoAglutina::actSalvarExecute()
{
    const int cliente = edtCodCli->text().toInt();
    // Repeats the button's condition, since this public method can also be called without the
    // button.
    if (cliente <= 0 || quantidade_ <= 1)
        return;
    if (!ConfirmacaoSistema(S("Deseja realmente aglutinar senhas de negociação para o cliente ") +
                                QString::number(cliente) + QStringLiteral(" - ") + Enome->text() +
                                QStringLiteral(" ?"),
                            QStringLiteral("S")))
        return;
    int senha = 0;
    try {
        senha = SP_ERP_AGLUTINA_SENHAS_NEGOCPRECO(db_, db::currentCompany(), cliente).PSENHANEGOC;
    } catch (const std::exception &e) {
        // After a failure the dialog stays open with its count and Salvar unchanged, so the user
        // can try again.
        MensagemSistema(S("Erro ao realizar aglutinação de senhas! Mensagem Original : ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    // The new code is held only in this local variable, so it has to be shown before the dialog
    // closes.
    MensagemSistema(S("Processo finalizado - Informe ao Vendedor a senha: ") +
                        QString::number(senha),
                    QStringLiteral("I"));
    btnSalvar->setEnabled(false);
    actFecharExecute();
}

void TfrmNegocPrecoAglutina::actFecharExecute()
{
    // Calling an empty std::function throws, hence the test. The callback runs while the dialog is
    // still open.
    if (aoFechar)
        aoFechar();
    close();
}

} // namespace tarvo::pricing
