#include "commercial/ui/frm_equip_exposicao.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "sales/ui/f_con_cliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QToolButton>

namespace tarvo::commercial {

TfrmEquipExposicao::TfrmEquipExposicao(QWidget *parent)
    : TfrmEquipExposicao(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmEquipExposicao::TfrmEquipExposicao(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, QStringLiteral("frmEquipExposicao"),
                            QStringLiteral(":: Equipamentos para Exposição ::"),
                            QStringLiteral("VD_EQUIPEXPOSICAO_CLIENTE"), QStringLiteral("Vendas"),
                            13, 6)
{
    setConsulta(QStringLiteral("SELECT EC.COD_EMP, EC.COD_CLI, EC.COD_EQUIP,"
                               " E.DESCRICAO AS EQUIPAMENTO, EC.QTD FROM VD_EQUIPEXPOSICAO_CLIENTE"
                               " EC LEFT JOIN VD_EQUIPEXPOSICAO E ON E.COD_EMP = EC.COD_EMP AND"
                               " E.COD_EQUIP = EC.COD_EQUIP"),
                QStringLiteral("EC.COD_EMP"), QStringLiteral("E.DESCRICAO"));
    setOpcoes({{QStringLiteral("Equipamento"), QStringLiteral("E.DESCRICAO"), false,
                QStringLiteral("E.DESCRICAO")},
               {QStringLiteral("Cód. Cliente"), QStringLiteral("EC.COD_CLI"), true,
                QStringLiteral("EC.COD_CLI")}});
    setGridColumns({{QStringLiteral("COD_CLI"), QStringLiteral("Cód. Cliente")},
                    {QStringLiteral("EQUIPAMENTO"), QStringLiteral("Equipamento")},
                    {QStringLiteral("QTD"), QStringLiteral("Qtd")}});

    auto *row = new QWidget(tbsDetalhe);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    dbedtCodCli = new QLineEdit(row);
    dbedtCodCli->setObjectName(QStringLiteral("dbedtCodCli"));
    dbedtCodCli->setAlignment(Qt::AlignRight);
    dbedtCodCli->setFixedWidth(90);
    btnPesqCliente = new QToolButton(row);
    btnPesqCliente->setObjectName(QStringLiteral("btnPesqCliente"));
    btnPesqCliente->setText(QStringLiteral("..."));
    lblNomeCliente = new QLabel(row);
    lblNomeCliente->setMinimumWidth(300);
    layout->addWidget(dbedtCodCli);
    layout->addWidget(btnPesqCliente);
    layout->addWidget(lblNomeCliente, 1);
    addRow(QStringLiteral("Cliente"), row);
    binder().bindNumber(dbedtCodCli, QStringLiteral("COD_CLI"), 0);
    dblckEquipamento = addCombo("dblckEquipamento", "COD_EQUIP", QStringLiteral("Equipamento"), {});
    QLineEdit *qtd = addNumber("dbedtQtd", "QTD", QStringLiteral("Qtd"), 0);
    qtd->setMaxLength(2);
    qtd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), qtd));

    connect(dbedtCodCli, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbedtCodCliExit(); }); });
    connect(btnPesqCliente, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { dbedtCodCliExit(); }); });
    for (QRadioButton *option : {rdbOpc1, rdbOpc2})
        connect(option, &QRadioButton::clicked, this, [this] {
            ui::guarded([this] {
                if (!edtTxtPesquisa->text().isEmpty())
                    Pesquisar();
            });
        });
}

void TfrmEquipExposicao::FormShow()
{
    QList<QPair<QVariant, QString>> equipamentos;
    QSqlQuery q = conexao().exec(QStringLiteral("SELECT COD_EQUIP, DESCRICAO FROM"
                                                " VD_EQUIPEXPOSICAO WHERE COD_EMP = ?"
                                                " ORDER BY DESCRICAO") +
                                     db::textCollationClause(conexao().engine()),
                                 {empresa()});
    while (q.next())
        equipamentos.append({q.value(0).toInt(), q.value(1).toString()});
    fillCombo(dblckEquipamento, equipamentos);
    TfrmRegistroComercial::FormShow();
    registroMudou();
}

void TfrmEquipExposicao::novoRegistro()
{
    registros().FieldByName(QStringLiteral("QTD")).SetValue(1);
    dbedtCodCli->setFocus();
}

void TfrmEquipExposicao::dbedtCodCliExit()
{
    if (!editando())
        return;
    db::Field &cliente = registros().FieldByName(QStringLiteral("COD_CLI"));
    const int codigo = cliente.IsNull() ? 0 : cliente.AsInteger();
    if (codigo > 0) {
        const bool existe =
            conexao()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM TCLIENTES WHERE COD_EMP = ? AND"
                                       " COD_CLI = ?"),
                        {empresa(), codigo})
                .toInt() > 0;
        if (!existe) {
            MensagemSistema(QStringLiteral("Cliente não cadastrado."), QStringLiteral("I"));
            dbedtCodCli->setFocus();
        }
        registroMudou();
        return;
    }
    sales::TF_conCliente consulta(conexao(), this);
    if (consulta.exec() == QDialog::Accepted && consulta.CodCli() > 0) {
        cliente.SetValue(consulta.CodCli());
        binder().load();
    }
    registroMudou();
}

void TfrmEquipExposicao::registroMudou()
{
    const db::Dataset &rows = registros();
    const bool temLinha = rows.Active() && (editando() || !rows.IsEmpty());
    const db::Field *f = temLinha ? rows.FindField(QStringLiteral("COD_CLI")) : nullptr;
    lblNomeCliente->setText(
        f && !f->IsNull() && f->AsInteger() > 0
            ? app::NomeFantasiaCliente(conexao(), empresa(), f->AsInteger()).value_or(QString())
            : QString());
    btnPesqCliente->setEnabled(editando());
}

Recusa TfrmEquipExposicao::verificaGravacao()
{
    return VerificaEquipExposicao(conexao(), registros(),
                                  registros().State() == db::DatasetState::Insert);
}

} // namespace tarvo::commercial
