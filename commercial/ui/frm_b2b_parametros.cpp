#include "commercial/ui/frm_b2b_parametros.h"

#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "sales/lojas_b2b.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>

namespace tarvo::commercial {

using namespace Qt::StringLiterals;

namespace {

using Itens = QList<QPair<QVariant, QString>>;

Itens itens(db::Database &db, const QString &sql, const QVariantList &params)
{
    Itens lista;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        lista.append({q.value(0), q.value(1).toString() + u" - "_s + q.value(2).toString()});
    return lista;
}

const char *const kStatus[] = {"ID_STATUS_BEF_IMPORT_PD", "ID_STATUS_AFT_IMPORT_PD",
                               "ID_STATUS_ABERTO_PD",     "ID_STATUS_PROC_PD",
                               "ID_STATUS_FINALIZ_PD",    "ID_STATUS_CANC_PD"};

std::optional<int> inteiroOuNada(const db::Field &f)
{
    return f.IsNull() ? std::nullopt : std::optional<int>(f.AsInteger());
}

} // namespace

TfrmB2BParametros::TfrmB2BParametros(QWidget *parent)
    : TfrmB2BParametros(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmB2BParametros::TfrmB2BParametros(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmB2BParametros"_s, u":: Parâmetros B2B ::"_s,
                            u"B2B_PRESTASHOP_PARAMETROS"_s, u"Principal"_s, sales::kMenuB2B,
                            sales::kItemB2BParametros)
{
    // The sealed token is not even read into the list.
    setConsulta(u"SELECT ID_PARAMETRO, COD_EMP, COD_DIV, ID_LOJA, NOME_LOJA, ATIVO, API_URL,"
                " COD_LISTA_PRECO, COD_TIPO_MOVTO_PDR, CALC_FRETE_IMPORT_PD,"
                " UTILIZA_REFERENCIA_CLIENTE, UTILIZA_REFERENCIA_PRODUTO,"
                " ID_STATUS_BEF_IMPORT_PD, ID_STATUS_AFT_IMPORT_PD, ID_STATUS_ABERTO_PD,"
                " ID_STATUS_PROC_PD, ID_STATUS_FINALIZ_PD, ID_STATUS_CANC_PD, CADASTRO_DATA,"
                " CADASTRO_NOME_USER, ALTERACAO_DATA, ALTERACAO_NOME_USER"
                " FROM B2B_PRESTASHOP_PARAMETROS"_s,
                u"COD_EMP"_s, u"COD_DIV"_s);
    setOpcoes({{u"Filial"_s, u"COD_DIV"_s, true, u"COD_DIV"_s},
               {u"ID Loja"_s, u"ID_LOJA"_s, true, u"ID_LOJA"_s},
               {u"Nome Loja"_s, u"NOME_LOJA"_s, false, u"NOME_LOJA"_s}});
    setGridColumns({{u"ATIVO"_s, u"Ativo"_s},
                    {u"COD_DIV"_s, u"Filial"_s},
                    {u"ID_LOJA"_s, u"ID Loja"_s},
                    {u"NOME_LOJA"_s, u"Nome da Loja"_s}});
    const int emp = empresa();
    dblkpFilial = addCombo("dblkpFilial", "COD_DIV", u"Filial"_s,
                           itens(db, u"SELECT COD_DIV, COD_DIV, RAZAO_SOCIAL FROM TDIVISAO"
                                     " WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
                                 {emp}));
    dbedtIdLoja = addNumber("dbedtIdLoja", "ID_LOJA", u"ID"_s, 0);
    addCheck("dbckbAtivo", "ATIVO", u"Loja ativa"_s);
    addSection(u"..Dados.."_s);
    addText("dbedtNome", "NOME_LOJA", u"Nome"_s, 255);
    addDisplay("dbedtCadData", "CADASTRO_DATA", u"Inclusão - Data"_s);
    addDisplay("dbedtCadUsuario", "CADASTRO_NOME_USER", u"Inclusão - Usuário"_s);
    addDisplay("dbedtAltData", "ALTERACAO_DATA", u"Alteração - Data"_s);
    addDisplay("dbedtAltUsuario", "ALTERACAO_NOME_USER", u"Alteração - Usuário"_s);
    addSection(u"..Integração.."_s);
    addText("dbedtUrl", "API_URL", u"URL"_s, 255)->setMinimumWidth(360);
    edtToken = new QLineEdit(tbsDetalhe);
    edtToken->setObjectName(u"edtToken"_s);
    edtToken->setEchoMode(QLineEdit::Password);
    edtToken->setMaxLength(255);
    edtToken->setMinimumWidth(360);
    edtToken->setPlaceholderText(u"(mantém o token gravado)"_s);
    addRow(u"Token"_s, edtToken);
    addSection(u"..Parâmetros.."_s);
    dblkpListaPreco = addCombo("dblkpListaPreco", "COD_LISTA_PRECO", u"Lista de Preço"_s,
                               itens(db, u"SELECT COD_LSTPRC, COD_LSTPRC, DESCRICAO FROM"
                                         " VD_LISTAPRECO WHERE COD_EMP = ? ORDER BY COD_LSTPRC"_s,
                                     {emp}));
    dblkpTipoMovto = addCombo("dblkpTipoMovto", "COD_TIPO_MOVTO_PDR", u"Tipo de Movimento"_s,
                              itens(db, u"SELECT COD_TIPO_OP, COD_TIPO_OP, DESCRICAO FROM"
                                        " VD_TIPOMOVTO WHERE COD_EMP = ? AND TIPO = 'S' AND"
                                        " DEVOLUCAO = 'N' ORDER BY COD_TIPO_OP"_s,
                                    {emp}));
    addCheck("dbckbCalcFrete", "CALC_FRETE_IMPORT_PD",
             u"Calcula Frete, após importação, e devolve ao B2B."_s);
    addCheck("dbckbRefCliente", "UTILIZA_REFERENCIA_CLIENTE", u"Utiliza Referência do Cliente."_s);
    addCheck("dbckbRefProduto", "UTILIZA_REFERENCIA_PRODUTO", u"Utiliza Referência do Produto."_s);
    addSection(u"..Status Pedidos.."_s);
    const QString rotulos[] = {u"Para Importação ao Tarvo"_s, u"Importação Realizada com sucesso"_s,
                               u"Pedido em Aberto"_s,         u"Pedido Em Separação ou Processo"_s,
                               u"Pedido Finalizado"_s,        u"Pedido Cancelado"_s};
    for (int n = 0; n < 6; ++n) {
        const QByteArray nome = "dblkpStatus" + QByteArray::number(n + 1);
        status.append(addCombo(nome.constData(), kStatus[n], rotulos[n], {}));
    }
    // Room for the long captions beside their edits.
    resize(990, 620);
    connect(dblkpFilial, &QComboBox::activated, this, [this] {
        if (registros().State() == db::DatasetState::Insert)
            carregaStatus();
    });
    connect(dbedtIdLoja, &QLineEdit::editingFinished, this, [this] {
        if (registros().State() == db::DatasetState::Insert)
            carregaStatus();
    });
}

void TfrmB2BParametros::carregaStatus()
{
    db::Dataset &r = registros();
    const bool aberto = r.Active() && (!r.IsEmpty() || r.State() == db::DatasetState::Insert);
    // 0 for a value that cannot be read: the lists are then empty.
    const int div = aberto ? r.FieldByName(u"COD_DIV"_s).AsString().toInt() : 0;
    const int loja = aberto ? r.FieldByName(u"ID_LOJA"_s).AsString().toInt() : 0;
    const Itens lista =
        itens(conexao(), u"SELECT ID_STATUS, ID_STATUS, PS_NAME FROM"
                         " B2B_PRESTASHOP_INTEGRACAO_STATUSPED WHERE COD_EMP = ? AND COD_DIV = ?"
                         " AND ID_LOJA = ? ORDER BY ID_STATUS"_s,
              {empresa(), div, loja});
    const bool inserindo = registros().State() == db::DatasetState::Insert;
    for (int n = 0; n < 6; ++n) {
        // While a new store is typed its status choices follow its branch and store.
        if (inserindo)
            r.FieldByName(QString::fromLatin1(kStatus[n])).Clear();
        const QSignalBlocker bloqueio(status[n]);
        fillCombo(status[n], lista);
    }
    binder().load();
}

void TfrmB2BParametros::novoRegistro()
{
    db::Dataset &r = registros();
    r.FieldByName(u"ATIVO"_s).SetValue(u"S"_s);
    for (const char *campo : {"CALC_FRETE_IMPORT_PD", "UTILIZA_REFERENCIA_CLIENTE",
                              "UTILIZA_REFERENCIA_PRODUTO"})
        r.FieldByName(QString::fromLatin1(campo)).SetValue(u"N"_s);
}

void TfrmB2BParametros::actNovoExecute()
{
    TfrmRegistroComercial::actNovoExecute();
    dblkpFilial->setEnabled(editando());
    dbedtIdLoja->setEnabled(editando());
    edtToken->setEnabled(editando());
    carregaStatus();
}

void TfrmB2BParametros::actAlterarExecute()
{
    TfrmRegistroComercial::actAlterarExecute();
    // A store's branch and id never change.
    dblkpFilial->setEnabled(false);
    dbedtIdLoja->setEnabled(false);
    edtToken->setEnabled(editando());
}

void TfrmB2BParametros::registroMudou()
{
    edtToken->clear();
    edtToken->setEnabled(editando());
    if (registros().State() != db::DatasetState::Insert)
        carregaStatus();
}

QWidget *TfrmB2BParametros::controlForField(const QString &fieldName) const
{
    if (fieldName == u"API_TOKEN"_s)
        return edtToken;
    return TfrmRegistroComercial::controlForField(fieldName);
}

void TfrmB2BParametros::actSalvarExecute()
{
    if (!editando())
        return;
    db::Dataset &r = registros();
    sales::EdicaoLojaB2B e;
    e.codEmp = empresa();
    e.idParametro = r.State() == db::DatasetState::Insert
                        ? 0
                        : r.FieldByName(u"ID_PARAMETRO"_s).AsInteger();
    e.codDiv = r.FieldByName(u"COD_DIV"_s).AsInteger();
    e.idLoja = r.FieldByName(u"ID_LOJA"_s).AsString();
    e.nomeLoja = r.FieldByName(u"NOME_LOJA"_s).AsString();
    e.ativo = r.FieldByName(u"ATIVO"_s).AsString() == u"S"_s;
    e.apiUrl = r.FieldByName(u"API_URL"_s).AsString();
    e.tokenDigitado = edtToken->text();
    e.codListaPreco = r.FieldByName(u"COD_LISTA_PRECO"_s).AsString();
    e.codTipoMovto = r.FieldByName(u"COD_TIPO_MOVTO_PDR"_s).AsInteger();
    e.calculaFrete = r.FieldByName(u"CALC_FRETE_IMPORT_PD"_s).AsString() == u"S"_s;
    e.referenciaCliente = r.FieldByName(u"UTILIZA_REFERENCIA_CLIENTE"_s).AsString() == u"S"_s;
    e.referenciaProduto = r.FieldByName(u"UTILIZA_REFERENCIA_PRODUTO"_s).AsString() == u"S"_s;
    std::optional<int> *alvos[] = {&e.statusParaImportacao, &e.statusImportado,
                                   &e.statusAberto,         &e.statusProcesso,
                                   &e.statusFinalizado,     &e.statusCancelado};
    for (int n = 0; n < 6; ++n)
        *alvos[n] = inteiroOuNada(r.FieldByName(QString::fromLatin1(kStatus[n])));
    sales::RecusaLojaB2B recusa;
    try {
        recusa = sales::GravaLojaB2B(conexao(), e);
    } catch (const Error &erro) {
        MensagemSistema(u"Erro na gravação da loja.\r\rMsg Original.: "_s + erro.message(),
                        u"I"_s);
        return;
    }
    if (!recusa.aceita()) {
        mostraRecusa({recusa.mensagem, recusa.campo});
        return;
    }
    actCancelarExecute();
    r.Close();
    r.Open();
    r.Locate(u"ID_PARAMETRO"_s, e.idParametro);
    registroMudou();
    setStatus(u"Gravado"_s);
}

Recusa TfrmB2BParametros::verificaExclusao()
{
    const db::Dataset &r = registros();
    try {
        if (sales::LojaB2BTemDadosIntegrados(conexao(), empresa(),
                                             r.FieldByName(u"COD_DIV"_s).AsInteger(),
                                             r.FieldByName(u"ID_LOJA"_s).AsInteger()))
            return {u"Existe(m) dado(s) integrado(s) desta Filial/Loja com o B2B!\rOperação"
                    " cancelada."_s};
    } catch (const Error &erro) {
        return {u"Erro ao validar exclusão do registro.\rMsg. Orig.: "_s + erro.message()};
    }
    return {};
}

void TfrmB2BParametros::antesDeExcluir()
{
    imagemExcluida_.clear();
    app::MontaImagemRegistro(registros(), u"VA"_s, imagemExcluida_);
}

void TfrmB2BParametros::aoExcluir()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::GravaLogTabela(conexao(), u"UF_frmB2BParametros"_s, u"B2B_PRESTASHOP_PARAMETROS"_s,
                        user.name, u"EXCLUIR"_s, conexao().serverDateTime(), QString(),
                        imagemExcluida_);
}

} // namespace tarvo::commercial
