#include "commercial/ui/frm_supervisor_vda.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/ry_db_statements.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "sales/ui/f_con_cliente.h"
#include "stock/ui/f_cons_forn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>

namespace tarvo::commercial {

namespace {

QList<QPair<QVariant, QString>> lista(db::Database &db, const QString &sql, int company)
{
    QList<QPair<QVariant, QString>> items;
    QSqlQuery q = db.exec(sql, {company});
    while (q.next())
        items.append(
            {q.value(0).toInt(),
             QStringLiteral("%1 - %2").arg(q.value(0).toInt()).arg(q.value(1).toString())});
    return items;
}

} // namespace

TfrmSupervisorVda::TfrmSupervisorVda(QWidget *parent)
    : TfrmSupervisorVda(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmSupervisorVda::TfrmSupervisorVda(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, QStringLiteral("frmSupervisorVda"),
                            QStringLiteral(":: Supervisor de Vendas ::"),
                            QStringLiteral("SUPERVISOR_VENDAS"), QStringLiteral("Vendas"), 1, 8)
{
    setConsulta(QStringLiteral("SELECT * FROM SUPERVISOR_VENDAS"), QStringLiteral("COD_EMP"),
                QStringLiteral("NOME"));
    setOpcoes(
        {{QStringLiteral("Código"), QStringLiteral("COD_SUP_VDA"), true,
          QStringLiteral("COD_SUP_VDA")},
         {QStringLiteral("Nome"), QStringLiteral("NOME"), false, QStringLiteral("NOME")},
         {QStringLiteral("Região"), QStringLiteral("REGIAO"), false, QStringLiteral("REGIAO")}});
    rdbOpc2->setChecked(true);
    setGridColumns({{QStringLiteral("COD_SUP_VDA"), QStringLiteral("Código")},
                    {QStringLiteral("NOME"), QStringLiteral("Nome")},
                    {QStringLiteral("REGIAO"), QStringLiteral("Região")}});
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    mmFieldsReq->setPlainText(QStringLiteral("NOME"));
    mmFieldsReqMsg->setPlainText(QStringLiteral("Nome"));

    addDisplay("dbedtCodigo", "COD_SUP_VDA", QStringLiteral("Código"));
    addText("dbedtNome", "NOME", QStringLiteral("Nome"), 50);
    addText("dbedtRegiao", "REGIAO", QStringLiteral("Região"), 100)->setMinimumWidth(520);
    addNumber("dbedtPercCom", "PERC_COM", QStringLiteral("% Supervisão"), 2);
    addSection(QStringLiteral("... Pagto de Comissões ..."));
    addSection(QStringLiteral("Deduções da Comissão"));
    dbedtCliente = addCodigoPesquisa("dbedtCliente", "COD_CLI_PGTO_COM", QStringLiteral("Cliente"),
                                     btnPesqCliente, lblNomeCliente);
    dblckFpgBaixaCR =
        addCombo("dblckFpgBaixaCR", "FPG_BAIXA_CR", QStringLiteral("Forma Pagto. (Baixa)"), {});
    addSection(QStringLiteral("Integração Financeiro (Contas a Pagar)"));
    dbedtFornecedor =
        addCodigoPesquisa("dbedtFornecedor", "COD_FORN_PGTO_COM", QStringLiteral("Fornecedor"),
                          btnPesqFornecedor, lblNomeFornecedor);
    dblckFilial = addCombo("dblckFilial", "COD_DIV_PAD_CP", QStringLiteral("Filial"), {});
    addCombo("dbcbxTipo", "TIPO_TIT_CP", QStringLiteral("Tipo"),
             {{QStringLiteral("CH"), QStringLiteral("CH")},
              {QStringLiteral("NF"), QStringLiteral("NF")},
              {QStringLiteral("PD"), QStringLiteral("PD")}});
    addText("dbedtSerie", "SERIE_TIT_CP", QStringLiteral("Série "), 3);
    addText("dbedtEspecie", "ESPECIE_TIT_CP", QStringLiteral("Espécie"), 5);
    dblckCondPagto = addCombo("dblckCondPagto", "FPG_LANCTO_CP",
                              QStringLiteral("Cond. de Pagto. (Lançamento)"), {});
    dblckFpgBaixaCP =
        addCombo("dblckFpgBaixaCP", "FPG_BAIXA_CP", QStringLiteral("Forma Pagto. (Baixa)"), {});

    connect(btnPesqCliente, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqClienteClick(); }); });
    connect(btnPesqFornecedor, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqFornecedorClick(); }); });
    connect(&binder(), &ui::DatasetEditorBinder::fieldEdited, this, [this](const QString &field) {
        if (field == QLatin1String("COD_CLI_PGTO_COM") ||
            field == QLatin1String("COD_FORN_PGTO_COM"))
            registroMudou();
    });
}

QLineEdit *TfrmSupervisorVda::addCodigoPesquisa(const char *name, const char *field,
                                                const QString &label, QToolButton *&button,
                                                QLabel *&nome)
{
    auto *row = new QWidget(tbsDetalhe);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *edit = new QLineEdit(row);
    edit->setObjectName(QLatin1String(name));
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(90);
    button = new QToolButton(row);
    button->setObjectName(
        QString::fromLatin1(name).replace(QStringLiteral("dbedt"), QStringLiteral("btnPesq")));
    button->setText(QStringLiteral("..."));
    nome = new QLabel(row);
    nome->setMinimumWidth(300);
    layout->addWidget(edit);
    layout->addWidget(button);
    layout->addWidget(nome, 1);
    addRow(label, row);
    binder().bindNumber(edit, QString::fromUtf8(field), 0);
    return edit;
}

void TfrmSupervisorVda::abreListas()
{
    const int company = empresa();
    const auto fpg = lista(conexao(),
                           QStringLiteral("SELECT COD_FPG, DESCRICAO FROM PV_FPG WHERE COD_EMP = ?"
                                          " ORDER BY COD_FPG"),
                           company);
    fillCombo(dblckFpgBaixaCR, fpg);
    fillCombo(dblckFpgBaixaCP, fpg);
    fillCombo(dblckFilial, lista(conexao(),
                                 QStringLiteral("SELECT COD_DIV, NOME_FANTASIA FROM TDIVISAO"
                                                " WHERE COD_EMP = ? ORDER BY COD_DIV"),
                                 company));
    fillCombo(dblckCondPagto, lista(conexao(),
                                    QStringLiteral("SELECT COD_PAGTO, DESCRICAO FROM TCPG"
                                                   " WHERE COD_EMP = ? ORDER BY COD_PAGTO"),
                                    company));
}

void TfrmSupervisorVda::FormShow()
{
    abreListas();
    TfrmRegistroComercial::FormShow();
    registroMudou();
}

void TfrmSupervisorVda::novoRegistro()
{
    if (QWidget *nome = editor(QStringLiteral("NOME")))
        nome->setFocus();
}

void TfrmSupervisorVda::registroMudou()
{
    const db::Dataset &rows = registros();
    const bool temLinha = rows.Active() && (editando() || !rows.IsEmpty());
    using Nome = std::optional<QString> (*)(db::Database &, int, qint64);
    const auto nome = [&](const char *field, Nome le) {
        const db::Field *f = temLinha ? rows.FindField(QString::fromUtf8(field)) : nullptr;
        if (!f || f->IsNull() || f->AsInteger() <= 0)
            return QString();
        return le(conexao(), empresa(), f->AsInteger()).value_or(QString());
    };
    lblNomeCliente->setText(nome("COD_CLI_PGTO_COM", &app::NomeFantasiaCliente));
    lblNomeFornecedor->setText(nome("COD_FORN_PGTO_COM", &app::FantasiaFornecedor));
    btnPesqCliente->setEnabled(editando());
    btnPesqFornecedor->setEnabled(editando());
}

void TfrmSupervisorVda::btnPesqClienteClick()
{
    if (!editando())
        return;
    sales::TF_conCliente consulta(conexao(), this);
    // Only a confirmed customer is taken; Esc or a failed search leaves the code as it was.
    if (consulta.exec() != QDialog::Accepted || consulta.CodCli() <= 0)
        return;
    registros().FieldByName(QStringLiteral("COD_CLI_PGTO_COM")).SetValue(consulta.CodCli());
    binder().load();
    registroMudou();
}

void TfrmSupervisorVda::btnPesqFornecedorClick()
{
    if (!editando())
        return;
    db::Dataset fornecedores(conexao());
    fornecedores.setSql(QStringLiteral("SELECT COD_FORN, FANTASIA, RAZAO_SOCIAL FROM TFORNECEDOR"
                                       " WHERE COD_EMP = ? ORDER BY FANTASIA") +
                        db::textCollationClause(conexao().engine()));
    fornecedores.setParams({empresa()});
    fornecedores.Open();
    stock::TF_consForn consulta(fornecedores, this);
    if (consulta.exec() != QDialog::Accepted || fornecedores.IsEmpty())
        return;
    registros()
        .FieldByName(QStringLiteral("COD_FORN_PGTO_COM"))
        .SetValue(fornecedores.FieldByName(QStringLiteral("COD_FORN")).AsInteger());
    binder().load();
    registroMudou();
}

Recusa TfrmSupervisorVda::verificaGravacao()
{
    return VerificaComissaoSupervisor(registros());
}

void TfrmSupervisorVda::antesDeGravar(bool inserindo)
{
    if (inserindo)
        registros()
            .FieldByName(QStringLiteral("COD_SUP_VDA"))
            .SetValue(app::ProximoCodigo(conexao(), QStringLiteral("COD_SUP_VDA"),
                                         QStringLiteral("SUPERVISOR_VENDAS")));
}

} // namespace tarvo::commercial
