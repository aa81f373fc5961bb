#include "commercial/ui/frm_substitui_vendas.h"

#include "commercial/substitui_vendas.h"
#include "framework/app/address_lookups.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "sales/ui/f_con_cliente.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

TfrmSubstituiVendas::TfrmSubstituiVendas(db::Database &db, const QString &codigoPreCadastro,
                                         int novoCliente, int vendedor, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), codigoPreCadastro_(codigoPreCadastro),
      novoCliente_(novoCliente), vendedor_(vendedor)
{
    setObjectName(QStringLiteral("frmSubstituiVendas"));
    setWindowTitle(QStringLiteral(":: Substituição de Pedidos ::"));
    auto *layout = new QVBoxLayout(body());
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout->addLayout(form);

    auto *linhaCliente = new QWidget(body());
    auto *lc = new QHBoxLayout(linhaCliente);
    lc->setContentsMargins(0, 0, 0, 0);
    edtClientePadrao = new QLineEdit(linhaCliente);
    edtClientePadrao->setObjectName(QStringLiteral("edtClientePadrao"));
    edtClientePadrao->setValidator(new QIntValidator(0, 999999999, edtClientePadrao));
    edtClientePadrao->setFixedWidth(90);
    edtClientePadrao->setAlignment(Qt::AlignRight);
    btnPesqCliente = new QToolButton(linhaCliente);
    btnPesqCliente->setObjectName(QStringLiteral("btnPesqCliente"));
    btnPesqCliente->setText(QStringLiteral("..."));
    edtNomeClientePadrao = new QLineEdit(linhaCliente);
    edtNomeClientePadrao->setObjectName(QStringLiteral("edtNomeClientePadrao"));
    edtNomeClientePadrao->setReadOnly(true);
    edtNomeClientePadrao->setMinimumWidth(300);
    lc->addWidget(edtClientePadrao);
    lc->addWidget(btnPesqCliente);
    lc->addWidget(edtNomeClientePadrao, 1);
    form->addRow(QStringLiteral("Cliente Padrão"), linhaCliente);

    auto *grupo = new QGroupBox(QStringLiteral("Definição da literal "), body());
    auto *gl = new QHBoxLayout(grupo);
    rdbAutomatica = new QRadioButton(QStringLiteral("Automática"), grupo);
    rdbAutomatica->setObjectName(QStringLiteral("rdbAutomatica"));
    rdbManual = new QRadioButton(QStringLiteral("Manual"), grupo);
    rdbManual->setObjectName(QStringLiteral("rdbManual"));
    gl->addWidget(rdbAutomatica);
    gl->addWidget(rdbManual);
    grupo->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    form->addRow(grupo);

    edtLiteral = new QLineEdit(body());
    edtLiteral->setObjectName(QStringLiteral("edtLiteral"));
    edtLiteral->setMinimumWidth(200);
    form->addRow(QStringLiteral("Literal de Substituição"), edtLiteral);
    edtQtdPedidos = new QLineEdit(body());
    edtQtdPedidos->setObjectName(QStringLiteral("edtQtdPedidos"));
    edtQtdPedidos->setReadOnly(true);
    edtQtdPedidos->setAlignment(Qt::AlignRight);
    edtQtdPedidos->setFixedWidth(90);
    form->addRow(QStringLiteral("Qtd. pedidos para substituição"), edtQtdPedidos);
    edtVendedor = new QLineEdit(body());
    edtVendedor->setObjectName(QStringLiteral("edtVendedor"));
    edtVendedor->setReadOnly(true);
    edtVendedor->setMinimumWidth(300);
    form->addRow(QStringLiteral("Vendedor"), edtVendedor);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), body());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), body());
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    layout->addStretch(1);

    const QString nome =
        app::NomeVendedor(db_, db::currentCompany(), vendedor_).value_or(QString()).trimmed();
    edtVendedor->setText(QString::number(vendedor_) + QStringLiteral(" - ") + nome);
    rdbAutomatica->setChecked(true);
    edtLiteral->setEnabled(false);
    edtLiteral->setText(LiteralSubstituicao(codigoPreCadastro_));

    connect(edtClientePadrao, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtClientePadraoExit(); }); });
    connect(btnPesqCliente, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqClienteClick(); }); });
    connect(rdbAutomatica, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rdbAutomaticaClick(); }); });
    connect(rdbManual, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rdbManualClick(); }); });
    connect(edtLiteral, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { Conta(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnOKClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmSubstituiVendas::mostraCliente(int codigo, const QString &nome)
{
    edtClientePadrao->setText(codigo > 0 ? QString::number(codigo) : QString());
    edtNomeClientePadrao->setText(codigo > 0 ? nome.trimmed() : QString());
}

void TfrmSubstituiVendas::edtClientePadraoExit()
{
    const QString codigo = edtClientePadrao->text().trimmed();
    if (codigo.isEmpty()) {
        btnPesqClienteClick();
        return;
    }
    db::Dataset consulta(db_);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    if (app::PesquisaClienteVisivel(consulta, db::currentCompany(), codigo,
                                    QString::number(user.userCode))) {
        mostraCliente(consulta.FieldByName(QStringLiteral("COD_CLI")).AsInteger(),
                      consulta.FieldByName(QStringLiteral("NOME_FANTASIA")).AsString());
        btnOK->setFocus();
    } else {
        mostraCliente(0, QString());
    }
    Conta();
}

void TfrmSubstituiVendas::btnPesqClienteClick()
{
    sales::TF_conCliente consulta(db_, this);
    // Only a confirmed choice is taken.
    if (consulta.exec() == QDialog::Accepted && consulta.CodCli() > 0)
        mostraCliente(consulta.CodCli(), consulta.NomeFantasia());
    Conta();
}

void TfrmSubstituiVendas::rdbAutomaticaClick()
{
    edtLiteral->setEnabled(false);
    edtLiteral->setText(LiteralSubstituicao(codigoPreCadastro_));
    Conta();
}

void TfrmSubstituiVendas::rdbManualClick()
{
    edtLiteral->setEnabled(true);
    edtLiteral->clear();
    edtLiteral->setFocus();
}

int TfrmSubstituiVendas::Conta()
{
    const int cliente = edtClientePadrao->text().trimmed().toInt();
    if (cliente <= 0) {
        edtQtdPedidos->clear();
        return 0;
    }
    const int n =
        ContaPedidosSubstituir(db_, {db::currentCompany(), cliente, vendedor_, edtLiteral->text()});
    edtQtdPedidos->setText(QString::number(n));
    return n;
}

void TfrmSubstituiVendas::btnOKClick()
{
    const int cliente = edtClientePadrao->text().trimmed().toInt();
    const QString qtd = edtQtdPedidos->text().trimmed();
    if (cliente <= 0 || qtd.isEmpty() || qtd == QLatin1String("0")) {
        MensagemSistema(QStringLiteral("Não há pedidos a serem substituídos!"),
                        QStringLiteral("I"));
        return;
    }
    if (edtLiteral->text().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe a literal de substituição!"), QStringLiteral("I"));
        edtLiteral->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(db::currentNickname() +
                                QStringLiteral(", deseja mesmo substituir o cliente dos pedidos "
                                               "informados?"),
                            QStringLiteral("S")))
        return;
    stbPrincipal->showMessage(QStringLiteral("Atualizando pedidos, aguarde..."));
    try {
        SubstituiClientePedidos(db_, {db::currentCompany(), cliente, vendedor_, edtLiteral->text()},
                                novoCliente_);
    } catch (const Error &e) {
        stbPrincipal->clearMessage();
        MensagemSistema(
            QStringLiteral("Falha ao executar a substituição dos pedidos!Msg.Original: ") +
                e.message(),
            QStringLiteral("E"));
        close();
        return;
    }
    stbPrincipal->clearMessage();
    MensagemSistema(QStringLiteral("Pedidos substituídos com sucesso!"), QStringLiteral("I"));
    close();
}

} // namespace tarvo::commercial
