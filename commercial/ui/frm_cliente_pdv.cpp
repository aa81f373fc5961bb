#include "commercial/ui/frm_cliente_pdv.h"

#include "commercial/cliente_pdv.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/tarvo_application.h"
#include "sales/ui/frm_cliente_cadastro.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

namespace tarvo::commercial {

namespace {

TfrmClientePDV::Exibe &exibeModal()
{
    static TfrmClientePDV::Exibe exibe;
    return exibe;
}

const char *const consulta =
    "SELECT COD_CLI_PDV, NOME, CPF_CNPJ, CELULAR, RG_IE, DT_NASCIMENTO, ESTADO_CIVIL, CEP,"
    " ENDERECO, NUMERO, BAIRRO, COMPLEMENTO, UF, CIDADE, ONDE_CONHECEU, EMAIL, COD_CLI_GERADO"
    " FROM TCLIENTE_PDV";

} // namespace

void TfrmClientePDV::setExibeModal(Exibe exibe)
{
    exibeModal() = std::move(exibe);
}

TfrmClientePDV::TfrmClientePDV(QWidget *parent)
    : TfrmClientePDV(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmClientePDV::TfrmClientePDV(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, QStringLiteral("TfrmClientePDV"),
                            QStringLiteral(":: Cliente PDV ::"), QStringLiteral("TCLIENTE_PDV"),
                            QStringLiteral("Vendas"), 1, 18)
{
    // Every row is listed: the point of sale's customers belong to no company.
    registros().setSql(QString::fromLatin1(consulta) + QStringLiteral(" ORDER BY COD_CLI_PDV"));
    setOpcoes({{QStringLiteral("Cód. Cliente"), QStringLiteral("COD_CLI_PDV"), true,
                QStringLiteral("COD_CLI_PDV")},
               {QStringLiteral("CPF/CNPJ"), QStringLiteral("CPF_CNPJ"), false,
                QStringLiteral("CPF_CNPJ")},
               {QStringLiteral("Nome"), QStringLiteral("NOME"), false, QStringLiteral("NOME")}});
    rdbOpc2->setChecked(true);
    ckbPorSemelhanca->hide();
    ckbTodosRegistros->hide();
    setGridColumns({{QStringLiteral("COD_CLI_PDV"), QStringLiteral("Cód. Cli PDV")},
                    {QStringLiteral("NOME"), QStringLiteral("Nome")},
                    {QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ")},
                    {QStringLiteral("CELULAR"), QStringLiteral("Celular")}});
    ckbSYSFechaDataSet->setChecked(true);

    addDisplay("dbedtCodigo", "COD_CLI_PDV", QStringLiteral("Cód. Cliente"));
    addText("dbedtNome", "NOME", QStringLiteral("Nome/Razão Social"), 100)->setMinimumWidth(520);
    addText("dbedtCPFCNPJ", "CPF_CNPJ", QStringLiteral("CPF/CNPJ"), 14);
    addText("dbedtRGIE", "RG_IE", QStringLiteral("RG/IE"), 18);
    addDate("dbedtDtNascimento", "DT_NASCIMENTO", QStringLiteral("Data Nascimento"))
        ->setMinimumWidth(130);
    addCombo("dbcbbEstadoCivil", "ESTADO_CIVIL", QStringLiteral("Estado Civil"),
             {{QStringLiteral("S"), QStringLiteral("Solteiro")},
              {QStringLiteral("C"), QStringLiteral("Casado")},
              {QStringLiteral("E"), QStringLiteral("Separado")},
              {QStringLiteral("D"), QStringLiteral("Divorciado")},
              {QStringLiteral("V"), QStringLiteral("Viúvo")}});
    addText("dbedtCEP", "CEP", QStringLiteral("CEP"), 8);
    addText("dbedtEndereco", "ENDERECO", QStringLiteral("Endereço"), 100)->setMinimumWidth(520);
    addText("dbedtNumero", "NUMERO", QStringLiteral("Número"), 6);
    addText("dbedtBairro", "BAIRRO", QStringLiteral("Bairro"), 40);
    addText("dbedtComplemento", "COMPLEMENTO", QStringLiteral("Complemento"), 60);
    addCombo("dblckUF", "UF", QStringLiteral("UF"), {})->setMinimumWidth(80);
    addText("dbedtCidade", "CIDADE", QStringLiteral("Cidade"), 100)->setMinimumWidth(360);
    addText("dbedtCelular", "CELULAR", QStringLiteral("Celular"), 30);
    addText("dbedtOndeConheceu", "ONDE_CONHECEU", QStringLiteral("Onde nos conheceu?"), 30);
    addText("dbedtEmail", "EMAIL", QStringLiteral("E-mail"), 80)->setMinimumWidth(420);
    btnAdicionaCliente = new QPushButton(QStringLiteral("Adicionar Cliente"), tbsDetalhe);
    btnAdicionaCliente->setObjectName(QStringLiteral("btnAdicionaCliente"));
    addRow(QString(), btnAdicionaCliente);
    connect(btnAdicionaCliente, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actAdicionaClienteExecute(); }); });
}

QString TfrmClientePDV::texto(const char *field) const
{
    db::Dataset &rows = const_cast<TfrmClientePDV *>(this)->registros();
    const db::Field *f = rows.Active() ? rows.FindField(QString::fromLatin1(field)) : nullptr;
    return f && !f->IsNull() ? f->Value().toString().trimmed() : QString();
}

void TfrmClientePDV::FormShow()
{
    QList<QPair<QVariant, QString>> estados;
    QSqlQuery q = conexao().exec(QStringLiteral("SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA"));
    while (q.next())
        estados.append({q.value(0).toString(), q.value(0).toString()});
    fillCombo(qobject_cast<QComboBox *>(editor(QStringLiteral("UF"))), estados);
    TfrmRegistroComercial::FormShow();
    // Rows come from the point of sale: they are only altered here.
    actNovo->setVisible(false);
    actExcluir->setVisible(false);
}

void TfrmClientePDV::Pesquisar()
{
    const QString texto = edtTxtPesquisa->text().trimmed();
    QString where;
    QVariant valor = texto;
    if (rdbOpc1->isChecked()) {
        bool ok = false;
        const int codigo = texto.toInt(&ok);
        where = QStringLiteral("COD_CLI_PDV = ?");
        valor = ok ? codigo : -1;
    } else if (rdbOpc2->isChecked()) {
        where = QStringLiteral("CPF_CNPJ = ?");
    } else {
        where = QStringLiteral("UPPER(NOME)") + db::likeOperator();
        valor = db::likeContains(texto.toUpper());
    }
    db::Dataset &rows = registros();
    rows.Close();
    rows.setSql(QString::fromLatin1(consulta) + QStringLiteral(" WHERE ") + where +
                QStringLiteral(" ORDER BY COD_CLI_PDV"));
    rows.setParams({valor});
    rows.Open();
}

void TfrmClientePDV::registroMudou()
{
    btnAdicionaCliente->setEnabled(registros().Active() && !registros().IsEmpty());
}

void TfrmClientePDV::actSalvarExecute()
{
    if (!editando())
        return;
    if (!TamanhoCPFCNPJValido(texto("CPF_CNPJ"))) {
        MensagemSistema(QStringLiteral("CNPJ ou CPF inválido"), QStringLiteral("E"));
        return;
    }
    TfrmRegistroComercial::actSalvarExecute();
}

bool TfrmClientePDV::ValidaClientePDV()
{
    const QString problemas = InconsistenciasClientePDV(
        conexao(), empresa(),
        {texto("CPF_CNPJ"), texto("RG_IE"), texto("NOME"), texto("CEP"), texto("ENDERECO"),
         texto("NUMERO"), texto("BAIRRO"), texto("CIDADE"), texto("UF")});
    if (problemas.isEmpty())
        return true;
    MensagemSistema(QStringLiteral("Inconsistencias cadastrais: \r\r") + problemas,
                    QStringLiteral("I"));
    return false;
}

void TfrmClientePDV::actAdicionaClienteExecute()
{
    if (!ValidaClientePDV())
        return;
    if (registros().State() != db::DatasetState::Edit) {
        MensagemSistema(QStringLiteral("Para a geração do cliente o registro deve estar no modo "
                                       "de alteração"),
                        QStringLiteral("I"));
        return;
    }
    actSalvarExecute();
    if (editando())
        return; // the save refused
    TfrmRegistroComercial::actAlterarExecute();
    GeraCliente();
}

void TfrmClientePDV::GeraCliente()
{
    const int company = empresa();
    const int pdv = texto("COD_CLI_PDV").toInt();
    ClienteGeradoPDV gerado;
    try {
        gerado = GeraClientePDV(conexao(), company, pdv, db::currentNickname());
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    if (!gerado.gerado) {
        MensagemSistema(gerado.mensagem, QStringLiteral("E"));
        return;
    }
    const int codigo = gerado.codigo;
    QPointer<sales::TfrmClienteCadastro> cliente =
        new sales::TfrmClienteCadastro(conexao(), nullptr);
    try {
        cliente->AbreDoClientePDV(pdv, codigo, {QStringLiteral("Vendas"), 1, 18},
                                  [company, pdv, codigo](db::Database &db) {
                                      DesfazClienteGeradoPDV(db, company, pdv, codigo);
                                  });
        if (exibeModal()) {
            exibeModal()(*cliente);
        } else {
            ui::ExibeFormModalComDestaque(cliente, QStringLiteral("S"));
        }
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    if (cliente)
        cliente->close();
    ui::ExibeFormModalComDestaque(nullptr, QStringLiteral("N"));
    // Whatever happened in the customer window, the row records whether the customer exists.
    if (!editando())
        TfrmRegistroComercial::actAlterarExecute();
    db::Field &campo = registros().FieldByName(QStringLiteral("COD_CLI_GERADO"));
    if (ClienteGerado(conexao(), company, codigo))
        campo.SetValue(codigo);
    else
        campo.Clear();
    TfrmRegistroComercial::actSalvarExecute();
    TfrmRegistroComercial::actAlterarExecute();
}

} // namespace tarvo::commercial
