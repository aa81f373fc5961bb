#include "sales/escritores_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/routines.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/value_slices.h"
#include "invoicing/tributos_pedido.h"
#include "payables/despesa_pedido.h"
#include "sales/auditoria_pedido_lote.h"
#include "sales/finalizacao_itens_pedido.h"
#include "sales/numeracao_pedido.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

using T = QMetaType::Type;

// One column a writer passes: its type and, for amounts, the scale it is stored at.
struct Coluna {
    const char *nome;
    T tipo;
    int casas = -1;
};

constexpr T I = QMetaType::Int;
constexpr T S = QMetaType::QString;
constexpr T D = QMetaType::Double;
constexpr T DT = QMetaType::QDateTime;

// The header columns SP_ERP_INSERE_PV_PEDIDO takes from the fields of the same name.
const Coluna colunasCabecalho[] = {
    {"DATA", DT},
    {"DT_VECTO", DT},
    {"DT_ENTREGA", DT},
    {"COD_EMP", I},
    {"COD_DIV", I},
    {"COD_CLI", I},
    {"COD_VEND", I},
    {"COD_FORMA", I},
    {"SITUACAO", S},
    {"FLAG", S},
    {"OBS", S},
    {"USUARIO", S},
    {"USUARIO_CADASTRO", S},
    {"FUNC_SEP", S},
    {"COD_PAGTO", I},
    {"USU_DESBLOQ", S},
    {"DAT_DESBLOQ", DT},
    {"MOT_BLOQ", S},
    {"COD_LOTE", I},
    {"SEQ_ENTREGA", I},
    {"CXAPAL", S},
    {"VR_CUSTO", D, 2},
    {"VR_PEDIDO", D, 2},
    {"VR_COMISSAO", D, 2},
    {"VR_DESC", D, 2},
    {"GERAUTNF", S},
    {"VOLUME", S},
    {"COD_VEI", I},
    {"STATUS_PED", S},
    {"TIPO_LIBERACAO", S},
    {"ESPECIE", S},
    {"TIPO_MOVTO", I},
    {"AUTORIZACAO", S},
    {"NOME_USER_DESBLOQ_TPMOVTO", S},
    {"DT_DESBLOQ_TPMOVTO", DT},
    {"COD_USER_DESBLOQ_TPMOVTO", I},
    {"IP_DESBLOQ_TPMOVTO", S},
    {"ESTACAO_DESBLOQ_TPMOVTO", S},
    {"JUSTIF_DESBLOQ_TPMOVTO", S},
    {"OBS_INTERNA", S},
    {"VR_DESPESA_PED", D, 2},
    {"PERC_DESC_TOTAL", D, 2},
    {"USUARIO_PERC_DESC_TOTAL", S},
    {"DESC_COMISSAO", D, 2},
    {"DOC_RELACIONADO", S},
    {"COD_ENDERECO", I},
    {"TIPO_PERC_DESC_TOTAL", I},
    {"TIPO_CALC_FRETE", I},
};

// The header's parameters set apart from its fields (the routine's own names).
const Coluna colunasCabecalhoExtras[] = {
    {"DATA_HORA_CADASTRO", DT}, {"COD_FPG", I},   {"CODIGOINTEGRACAORY", S},
    {"VLR_FRETE", D, 2},        {"NUMVENPDV", S}, {"COD_CAIXA", I},
};

// The item columns SP_ERP_INSERE_PV_PED_ITEM takes from the fields of the same name.
const Coluna colunasItem[] = {
    {"COD_EMP", I},
    {"ITEM", I},
    {"COD_PROD", S},
    {"UNID", S},
    {"QTD", D, 3},
    {"VR_CUSTO", D, 2},
    {"VR_UNIT", D, 2},
    {"COMISSAO", D, 2},
    {"QTD_SOLIC", D, 3},
    {"CANCELADO", S},
    {"PERC_ICMS", D, 2},
    {"SIT_TRIB", S},
    {"USU_DESBLOQ", S},
    {"DAT_DESBLOQ", DT},
    {"MOT_BLOQ", S},
    {"COD_LSTPRC", S},
    {"COMISSAODIFVDRPRD", D, 2},
    {"FATOR_QTD", D, 2},
    {"FATOR_UND", S},
    {"PE_QTD", D, 2},
    {"PE_UND", S},
    {"QTDCONF_FAT", D, 3},
    {"TIPO_OPER", S},
    {"OBS", S},
    {"COD_FIL_EST_FISICO", I},
    {"SENHA_NEGOC_ESPECIFICA", I},
    {"COD_SET", I},
    {"MOTIVO_DIVERGENCIA", S},
    {"VR_VENDA_ORIG", D, 2},
    {"CORTE", S},
    {"QTD_VOLUMES_IT", I},
    {"PERC_PMC", D, 2},
    {"COMISSAODIFVDRDESC", D, 2},
    {"PERC_DESCONTO_INTDUAL", D, 2},
    {"VLR_DESCONTO_INTDUAL", D, 2},
    {"PERC_BONIFICACAO_INTDUAL", D, 2},
    {"QTD_BONIFICACAO_INTDUAL", D, 3},
    {"COD_SERV", I},
    {"VLR_SERV", D, 2},
    {"VR_UNIT_SEM_SERVICO", D, 4},
};

const Coluna colunasItemExtras[] = {
    {"COD_PED", I},
    {"DESCONTO", D, 4},
    {"VR_TOTAL", D, 2},
    {"VLR_FRETE_PROD", D, 8},
    {"VR_UNIT_REF_CONV", D, 8},
    {"COD_PROD_VASILHAME", I},
    {"ITEM_DOC_RELACIONAL", I},
};

const Coluna colunasEndereco[] = {
    {"COD_EMP", I}, {"COD_PED", I}, {"ENDERECO", S}, {"NUMERO", S}, {"COMPLEMENTO", S},
    {"BAIRRO", S},  {"CEP", S},     {"UF", S},       {"CIDADE", I},
};

const Coluna colunasParcela[] = {
    {"COD_EMP", I}, {"COD_PED", I}, {"PARCELA", I}, {"DT_VENCTO", DT}, {"USUARIO", I}, {"DATA", DT},
};

const Coluna colunasVolume[] = {
    {"COD_EMP", I},          {"COD_PED", I},    {"ITEM", I},         {"COD_PROD", I},
    {"NUM_CAIXA", I},        {"PESO_CX", D, 3}, {"COD_ETIQUETA", S}, {"USUARIO_CODEBAR", S},
    {"DT_HORA_LEITURA", DT}, {"SISTEMA", S},    {"ROTINA", S},       {"USUARIO_SEP", I},
    {"QTD_ETIQ", I},
};

const Coluna colunasLoteMed[] = {
    {"COD_EMP", I}, {"COD_PED", I},    {"ITEM", I},         {"SEQ", I},    {"COD_PROD", I},
    {"LOTE", S},    {"DT_FABRIC", DT}, {"DT_VALIDADE", DT}, {"QTD", D, 3}, {"VR_PMC", D, 2},
};

QString nome(const Coluna &c)
{
    return QString::fromLatin1(c.nome);
}

QString parametro(const Coluna &c)
{
    return u"@P"_s + nome(c);
}

// A value at its column's type and scale, so both engines store the same cents.
QVariant ajusta(const Coluna &c, const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (c.tipo) {
    case QMetaType::Int:
        return v.toInt();
    case QMetaType::Double:
        return c.casas >= 0 ? ArredondaValor(v.toDouble(), c.casas) : v.toDouble();
    case QMetaType::QDateTime:
        return db::toDateTime(v);
    case QMetaType::QString:
        return v.toString();
    default:
        return v;
    }
}

template <size_t N> QList<db::RoutineParameter> parametros(const Coluna (&colunas)[N])
{
    QList<db::RoutineParameter> list;
    for (const Coluna &c : colunas)
        list.append({parametro(c), c.tipo});
    return list;
}

// A writer's columns with their field and parameter names, and its INSERT, made once: an order
// of a thousand items writes as many rows.
struct Insercao {
    QString sql;
    QList<const Coluna *> colunas;
    QStringList nomes;
    QStringList parametros;
};

Insercao insercao(const QString &tabela, const QList<const Coluna *> &colunas)
{
    Insercao i;
    i.colunas = colunas;
    QStringList marcas;
    for (const Coluna *c : colunas) {
        i.nomes << nome(*c);
        i.parametros << parametro(*c);
        marcas << u"?"_s;
    }
    i.sql = u"INSERT INTO "_s + tabela + u" ("_s + i.nomes.join(u", "_s) + u") VALUES ("_s +
            marcas.join(u", "_s) + u")"_s;
    return i;
}

// The field and parameter names of a writer's columns, made once.
struct NomesColunas {
    QStringList nomes;
    QStringList parametros;
};

template <size_t N> NomesColunas nomesColunas(const Coluna (&colunas)[N])
{
    NomesColunas n;
    for (const Coluna &c : colunas) {
        n.nomes << nome(c);
        n.parametros << parametro(c);
    }
    return n;
}

// The INSERT from the routine's parameters of the columns' names; `valores` overrides some
// (column → value).
void insere(db::RoutineContext &call, const Insercao &linha, const QVariantMap &valores = {})
{
    QVariantList binds;
    binds.reserve(linha.colunas.size());
    for (qsizetype k = 0; k < linha.colunas.size(); ++k) {
        const auto dado = valores.constFind(linha.nomes[k]);
        binds << ajusta(*linha.colunas[k],
                        dado != valores.cend() ? *dado : call.param(linha.parametros[k]));
    }
    call.db().exec(linha.sql, binds);
}

template <size_t N> QList<const Coluna *> ponteiros(const Coluna (&colunas)[N])
{
    QList<const Coluna *> list;
    for (const Coluna &c : colunas)
        list.append(&c);
    return list;
}

int inteiroObrigatorio(db::RoutineContext &call, const char *name)
{
    const QVariant v = call.param(QString::fromLatin1(name));
    if (v.isNull())
        throw Error(u"Parâmetro %1 não informado."_s.arg(QString::fromLatin1(name)));
    return v.toInt();
}

void inserePedido(db::RoutineContext &call)
{
    const int company = inteiroObrigatorio(call, "@PCOD_EMP");
    const int numero = ProximoNumeroPedidoVenda(call.db(), company);
    static const Insercao cabecalho = [] {
        QList<const Coluna *> colunas = ponteiros(colunasCabecalho);
        colunas += ponteiros(colunasCabecalhoExtras);
        static const Coluna codPed{"COD_PED", I};
        static const Coluna bloqueado{"PED_BLOQUEADO_TPMOVTO", S};
        colunas << &codPed << &bloqueado;
        return insercao(u"PV_PEDIDO"_s, colunas);
    }();
    insere(
        call, cabecalho,
        {{u"COD_PED"_s, numero}, {u"PED_BLOQUEADO_TPMOVTO"_s, call.param(u"@PPED_BLOQUEADO"_s)}});
    call.setOutput(u"@PCOD_PED"_s, numero);
}

void insereItem(db::RoutineContext &call)
{
    inteiroObrigatorio(call, "@PCOD_PED");
    static const Insercao item = [] {
        QList<const Coluna *> colunas = ponteiros(colunasItem);
        colunas += ponteiros(colunasItemExtras);
        return insercao(u"PV_PED_ITEM"_s, colunas);
    }();
    insere(call, item);
}

// The routines that store one row of a table from parameters named after its columns.
template <size_t N>
void registraInsercao(const char *rotina, const char *tabela, const Coluna (&colunas)[N])
{
    const Insercao linha = insercao(QString::fromLatin1(tabela), ponteiros(colunas));
    db::registerRoutine(
        {QString::fromLatin1(rotina), parametros(colunas), [linha](db::RoutineContext &call) {
             inteiroObrigatorio(call, "@PCOD_PED");
             insere(call, linha);
         }});
}

QString semVirgulas(const QVariant &v)
{
    return v.toString().replace(u',', u' ');
}

} // namespace

QVariant ValorCampoPedido(const db::Dataset &dataset, const QString &campo)
{
    const db::Field *f = dataset.FindField(campo);
    if (!f || f->IsNull())
        return {};
    if (f->DataType() == db::FieldType::String)
        return f->AsString().trimmed();
    return f->Value();
}

int InjetaPedido(db::Database &db, const db::Dataset &pedido, int numeroAnterior)
{
    db::StoredProc sp(db, u"SP_ERP_INSERE_PV_PEDIDO"_s);
    for (const Coluna &c : colunasCabecalho)
        sp.setParam(parametro(c), ValorCampoPedido(pedido, nome(c)));
    sp.setParam(u"@PPED_BLOQUEADO"_s, ValorCampoPedido(pedido, u"PED_BLOQUEADO_TPMOVTO"_s));
    sp.setParam(u"@PDATA_HORA_CADASTRO"_s, db::DataHoraServidor(db));
    for (const char *campo : {"COD_FPG", "CODIGOINTEGRACAORY"}) {
        const QVariant v = ValorCampoPedido(pedido, QString::fromLatin1(campo));
        if (!v.isNull())
            sp.setParam(u"@P"_s + QString::fromLatin1(campo), v);
    }
    sp.setParam(u"@PVLR_FRETE"_s, ValorCampoPedido(pedido, u"VLR_FRETE"_s).toDouble());
    sp.setParam(u"@PCOD_PED"_s, numeroAnterior);
    sp.ExecProc();
    const QVariant numero = sp.param(u"@PCOD_PED"_s);
    if (numero.isNull() || numero.toInt() < 1)
        throw Error(u"O número do novo pedido não foi gerado."_s);
    return numero.toInt();
}

void InjetaEnderecoPedido(db::Database &db, const db::Dataset &pedido, const db::Dataset &endereco,
                          int numero)
{
    db::StoredProc sp(db, u"PRC_ERP_INSERE_PV_PEDIDO_ENDERECO"_s);
    sp.setParam(u"@PCOD_EMP"_s, ValorCampoPedido(pedido, u"COD_EMP"_s));
    sp.setParam(u"@PCOD_PED"_s, numero);
    for (const char *campo : {"ENDERECO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CEP", "UF"})
        sp.setParam(u"@P"_s + QString::fromLatin1(campo),
                    ValorCampoPedido(endereco, QString::fromLatin1(campo)));
    sp.setParam(u"@PCIDADE"_s, ValorCampoPedido(endereco, u"COD_CID"_s));
    sp.ExecProc();
}

void AtualizaEnderecoPedido(db::Database &db, int company, int numero, const db::Dataset &endereco)
{
    const auto v = [&](const char *campo) {
        return ValorCampoPedido(endereco, QString::fromLatin1(campo));
    };
    // The address text goes to the NF-e, where a comma would split a field.
    db.exec(u"UPDATE PV_PEDIDO_ENDERECO SET ENDERECO = ?, NUMERO = ?, COMPLEMENTO = ?, "
            "BAIRRO = ?, CIDADE = ?, CEP = ?, UF = ? WHERE COD_EMP = ? AND COD_PED = ?"_s,
            {semVirgulas(v("ENDERECO")), semVirgulas(v("NUMERO")), semVirgulas(v("COMPLEMENTO")),
             semVirgulas(v("BAIRRO")), v("COD_CID"), v("CEP"), v("UF"), company, numero});
}

void InjetaParcelasPedido(db::Database &db, int company, db::Dataset &parcelas, int numero)
{
    try {
        db.exec(u"DELETE FROM PV_PEDIDO_PARCELAS WHERE COD_EMP = ? AND COD_PED = ?"_s,
                {company, numero});
    } catch (const std::exception &e) {
        throw Error(u"Erro na exclusão das parcelas do pedido (cod 1.2) Msg.Original: "_s +
                    errorMessage(e));
    }
    const db::Bookmark mark = parcelas.GetBookmark();
    for (parcelas.First(); !parcelas.Eof(); parcelas.Next()) {
        db::StoredProc sp(db, u"PRC_ERP_INSERE_PV_PEDIDO_PARCELAS"_s);
        sp.setParam(u"@PCOD_EMP"_s, company);
        sp.setParam(u"@PCOD_PED"_s, numero);
        for (const char *campo : {"PARCELA", "DT_VENCTO", "USUARIO", "DATA"})
            sp.setParam(u"@P"_s + QString::fromLatin1(campo),
                        ValorCampoPedido(parcelas, QString::fromLatin1(campo)));
        sp.ExecProc();
    }
    if (parcelas.BookmarkValid(mark))
        parcelas.GotoBookmark(mark);
}

void InjetaItemPedido(db::Database &db, const db::Dataset &item, int numero)
{
    static const NomesColunas colunas = nomesColunas(colunasItem);
    db::StoredProc sp(db, u"SP_ERP_INSERE_PV_PED_ITEM"_s);
    for (qsizetype k = 0; k < colunas.nomes.size(); ++k)
        sp.setParam(colunas.parametros[k], ValorCampoPedido(item, colunas.nomes[k]));
    const auto numeroOuZero = [&](const char *campo) {
        const QVariant v = ValorCampoPedido(item, QString::fromLatin1(campo));
        return v.isNull() ? 0.0 : v.toDouble();
    };
    sp.setParam(u"@PCOD_PED"_s, numero);
    sp.setParam(u"@PDESCONTO"_s, numeroOuZero("DESCONTO"));
    const bool cancelado =
        item.FieldByName(u"CANCELADO"_s).AsString().trimmed() == QLatin1String("S");
    sp.setParam(u"@PVR_TOTAL"_s,
                cancelado ? 0.0 : ArredondaValor(numeroOuZero("VR_UNIT") * numeroOuZero("QTD"), 2));
    sp.setParam(u"@PVLR_FRETE_PROD"_s, numeroOuZero("VLR_FRETE_PROD"));
    sp.setParam(u"@PVR_UNIT_REF_CONV"_s, numeroOuZero("VR_UNIT_REF_CONV"));
    sp.setParam(u"@PCOD_PROD_VASILHAME"_s, int(numeroOuZero("COD_PROD_VASILHAME")));
    sp.setParam(u"@PITEM_DOC_RELACIONAL"_s, int(numeroOuZero("ITEM_DOC_RELACIONAL")));
    sp.ExecProc();
}

double InjetaVolumesItem(db::Database &db, db::Dataset &volumes, int numero)
{
    double peso = 0;
    volumes.DisableControls();
    const db::Bookmark mark = volumes.GetBookmark();
    try {
        for (volumes.First(); !volumes.Eof(); volumes.Next()) {
            db::StoredProc sp(db, u"SP_ERP_INSERE_PV_PED_ITEM_VOLUMES"_s);
            for (const Coluna &c : colunasVolume)
                sp.setParam(parametro(c), ValorCampoPedido(volumes, nome(c)));
            sp.setParam(u"@PCOD_PED"_s, numero);
            sp.ExecProc();
            peso = ArredondaValor(peso + volumes.FieldByName(u"PESO_CX"_s).AsFloat(), 3);
        }
    } catch (...) {
        volumes.EnableControls();
        throw;
    }
    if (volumes.BookmarkValid(mark))
        volumes.GotoBookmark(mark);
    volumes.EnableControls();
    return peso;
}

void InjetaLotesMedicamentoItem(db::Database &db, db::Dataset &lotes, int numero)
{
    lotes.DisableControls();
    try {
        for (lotes.First(); !lotes.Eof(); lotes.Next()) {
            db::StoredProc sp(db, u"SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED"_s);
            for (const Coluna &c : colunasLoteMed)
                sp.setParam(parametro(c), ValorCampoPedido(lotes, nome(c)));
            sp.setParam(u"@PCOD_PED"_s, numero);
            sp.ExecProc();
        }
    } catch (...) {
        lotes.EnableControls();
        throw;
    }
    lotes.EnableControls();
}

void AtualizaFilialItensPedido(db::Database &db, int company, int numero, int filial)
{
    db.exec(u"UPDATE PV_PED_ITEM SET COD_FIL_EST_FISICO = ? WHERE COD_EMP = ? AND COD_PED = ?"_s,
            {filial, company, numero});
}

void AtualizaFilialItemPedido(db::Database &db, int company, int numero, int item, int filial)
{
    db.exec(u"UPDATE PV_PED_ITEM SET COD_FIL_EST_FISICO = ? WHERE COD_EMP = ? AND COD_PED = ? AND "
            "ITEM = ?"_s,
            {filial, company, numero, item});
}

bool RemoveLotesManuaisPedido(db::Database &db, int company, int numero, QString &mensagem)
{
    try {
        db.exec(u"DELETE FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND COD_PED = ? AND "
                "TIPO_INCLUSAO = 'M'"_s,
                {company, numero});
        return true;
    } catch (const std::exception &e) {
        mensagem = u"ERRO ao remover vínculo entre lote e pedido! Pedido nº "_s +
                   QString::number(numero) + u"\rMsg.Original: "_s + errorMessage(e);
        return false;
    }
}

DadosFiscaisPedido CarregaDadosFiscaisPedido(db::Database &db, const db::Dataset &pedido)
{
    DadosFiscaisPedido d;
    const int company = pedido.FieldByName(u"COD_EMP"_s).AsInteger();
    const int customer = pedido.FieldByName(u"COD_CLI"_s).AsInteger();
    QSqlQuery q = db.exec(u"SELECT UF, EPP_ME FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                          {company, customer});
    if (q.next()) {
        d.UF = q.value(0).toString().trimmed();
        d.EPP_ME = q.value(1).toString().trimmed();
    }
    QString mensagem;
    d.tratamento = invoicing::RetornaTratamentoFiscalVenda(
        db, company, customer, pedido.FieldByName(u"COD_DIV"_s).AsInteger(),
        pedido.FieldByName(u"TIPO_MOVTO"_s).AsInteger(), d.UF, mensagem);
    return d;
}

namespace {

// A negotiation closes with the item when it was for one purchase, or its validity ended.
bool encerraComItem(const QString &tipo, const QDate &fim, const QDate &hoje)
{
    return tipo == QLatin1String("P") ||
           (tipo == QLatin1String("D") && fim.isValid() && hoje > fim);
}

} // namespace

void EncerraNegociacaoPreco(db::Database &db, int company, int customer, int product)
{
    QSqlQuery q = db.exec(u"SELECT SEQUENCIA, TIPO_VALIDADE, DT_VAL_FIM FROM VD_NEGOCPRECO "
                          "WHERE COD_EMP = ? AND COD_CLI = ? AND COD_PROD = ? AND STATUS = 'A' "
                          "ORDER BY SEQUENCIA"_s,
                          {company, customer, product});
    if (!q.next())
        return;
    const int sequencia = q.value(0).toInt();
    const QString tipo = q.value(1).toString().trimmed().toUpper();
    const QDate fim = db::toDateTime(q.value(2)).date();
    // The server's day, not the workstation's, ends a negotiation.
    const QDate hoje = db::DataServidor(db).date();
    if (encerraComItem(tipo, fim, hoje))
        // Conditional: a negotiation another desk closed meanwhile stays as it is.
        db.exec(u"UPDATE VD_NEGOCPRECO SET STATUS = 'F' WHERE COD_EMP = ? AND COD_CLI = ? AND "
                "SEQUENCIA = ? AND STATUS = 'A'"_s,
                {company, customer, sequencia});
}

NegociacoesPrecoPedido::NegociacoesPrecoPedido(db::Database &db, int company, int customer,
                                               QList<int> products)
    : db_(db), company_(company), customer_(customer), products_(std::move(products))
{
    std::sort(products_.begin(), products_.end());
    products_.erase(std::unique(products_.begin(), products_.end()), products_.end());
}

void NegociacoesPrecoPedido::le()
{
    lidas_ = true;
    db::forEachSlice(products_, [this](const QString &marks, const QVariantList &codes) {
        QSqlQuery q = db_.exec(u"SELECT COD_PROD, SEQUENCIA, TIPO_VALIDADE, DT_VAL_FIM FROM "
                               "VD_NEGOCPRECO WHERE COD_EMP = ? AND COD_CLI = ? AND STATUS = 'A' "
                               "AND COD_PROD IN ("_s +
                                   marks + u") ORDER BY COD_PROD, SEQUENCIA"_s,
                               QVariantList{company_, customer_} + codes);
        while (q.next())
            abertas_[q.value(0).toInt()].append({q.value(1).toInt(),
                                                 q.value(2).toString().trimmed().toUpper(),
                                                 db::toDateTime(q.value(3)).date()});
    });
}

void NegociacoesPrecoPedido::Encerra(int product)
{
    if (!products_.contains(product)) {
        // Not among the order's products when they were read: on its own.
        EncerraNegociacaoPreco(db_, company_, customer_, product);
        return;
    }
    if (!lidas_)
        le();
    const auto it = abertas_.find(product);
    if (it == abertas_.end() || it->isEmpty())
        return;
    const Aberta first = it->first();
    if (!hoje_.isValid())
        hoje_ = db::DataServidor(db_).date();
    if (!encerraComItem(first.tipo, first.fim, hoje_))
        return;
    db_.exec(u"UPDATE VD_NEGOCPRECO SET STATUS = 'F' WHERE COD_EMP = ? AND COD_CLI = ? AND "
             "SEQUENCIA = ? AND STATUS = 'A'"_s,
             {company_, customer_, first.sequencia});
    // Closed (here, or by another desk meanwhile): the product's next item meets the next one.
    it->removeFirst();
}

QString ControlaTransacaoMovEstoque(db::Database &db)
{
    try {
        const QString v = ParametrosVenda::le(db).CONTROLA_TRANSACAO_MOV_EST;
        return v.isEmpty() ? u"N"_s : v;
    } catch (const std::exception &) {
        // Unreadable counts as "N", the safe side: the movement joins the save's transaction,
        // so a save that fails leaves no stock moved.
        return u"N"_s;
    }
}

void GravaAuditoriaPedido(db::Database &db, const db::Dataset &pedido, int numero,
                          int quantidadeItens, const TipoMovimentoPedido &movto, bool projetoBroker)
{
    const auto v = [&](const char *campo) {
        return ValorCampoPedido(pedido, QString::fromLatin1(campo));
    };
    const auto textoOuNulo = [](const QString &s) {
        return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
    };
    const int company = pedido.FieldByName(u"COD_EMP"_s).AsInteger();
    EntradaAuditoriaPedido e;
    e.COD_EMP = company;
    e.COD_PED = numero;
    e.COD_PAGTO = v("COD_PAGTO");
    e.COD_VEND = v("COD_VEND");
    e.DT_ENTREGA = v("DT_ENTREGA");
    e.TIPO_MOVTO = v("TIPO_MOVTO");
    e.QTD_ITENS = quantidadeItens;
    e.VR_PEDIDO = v("VR_PEDIDO").toDouble();
    e.MOVTO_TIPO = textoOuNulo(movto.TIPO);
    e.MOVTO_HAB_VENDA = textoOuNulo(movto.HAB_VENDA);
    e.MOVTO_HAB_ESTOQUE = textoOuNulo(movto.HAB_ESTOQUE);
    e.MOVTO_HAB_FINANCEIRO = textoOuNulo(movto.HAB_FINANCEIRO);
    e.MOVTO_DEVOLUCAO = textoOuNulo(movto.DEVOLUCAO);
    e.MOVTO_DESCONTO = textoOuNulo(movto.DESCONTO);
    e.MOVTO_EXIGE_LIB_FAT = textoOuNulo(movto.EXIGE_LIB_FAT);
    e.MOVTO_COD_TRAT_FISC_EST = movto.COD_TRAT_FISC_EST;
    e.MOVTO_COD_TRAT_FISC_FORA = movto.COD_TRAT_FISC_FORA;
    const QVariant stored = db.scalar(
        u"SELECT TIPO_MOVTO FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s, {company, numero});
    const QVariant anterior = stored.toInt() >= 1 ? stored : e.TIPO_MOVTO;
    QString acao = pedido.FieldByName(u"SITUACAO"_s).AsString().trimmed() == QLatin1String("F")
                       ? u"FINALIZADO"_s
                       : u"SALVO"_s;
    if (projetoBroker)
        acao += u" - PROJETO BROKER"_s;
    GravaAuditoriaGravacaoPedido(db, e, anterior, acao, v("COD_LOTE").toInt(), v("SEQ_ENTREGA"));
}

void Cria_despesa(db::Database &db, const db::Dataset &pedido, int numero, double desconto)
{
    const int company = pedido.FieldByName(u"COD_EMP"_s).AsInteger();
    const QVariant fornecedor =
        db.scalar(u"SELECT DESPESAS_EXTRAS FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company});
    if (fornecedor.isNull() || fornecedor.toInt() < 1)
        throw Error(u"Fornecedor de despesas extras não informado nos parâmetros gerais."_s);
    const QDateTime data = pedido.FieldByName(u"DATA"_s).AsDateTime();
    const double total = ArredondaValor(desconto, 2);
    // Saving a finalised order again replaces its payable instead of doubling it.
    db.exec(u"DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND COD_TITULO = ? "
            "AND TIPO = 'PV'"_s,
            {company, fornecedor, numero});
    db.exec(u"DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND TITULO = ? AND "
            "TIPO_TITULO = 'PV'"_s,
            {company, fornecedor, numero});
    const DespesaDescontoPedido despesa{
        company, fornecedor, numero, pedido.FieldByName(u"COD_DIV"_s).AsInteger(), data, total};
    InsereTituloDespesaDesconto(db, despesa);
    InsereParcelaDespesaDesconto(db, despesa);
}

void InsereTituloDespesaDesconto(db::Database &db, const DespesaDescontoPedido &d)
{
    payables::PRC_ERP_INSERE_CP_TITULOS(db, {.PCOD_EMP = d.company,
                                             .PCOD_FORN = d.fornecedor.toInt(),
                                             .PTITULO = d.titulo,
                                             .PTIPO_TITULO = u"PV"_s,
                                             .PCOD_DIV = d.divisao,
                                             .PDT_EMISSAO = d.data.date(),
                                             .PVR_TOTAL = d.total,
                                             .POBS = u"DESCONTO EM ORÇAMENTO"_s,
                                             .PSITUACAO = u"F"_s,
                                             .PFLAG = u"D"_s});
}

void InsereParcelaDespesaDesconto(db::Database &db, const DespesaDescontoPedido &d)
{
    payables::PRC_ERP_INSERE_CP_PARCELAS(db, {.PCOD_EMP = d.company,
                                              .PCOD_FORN = d.fornecedor.toInt(),
                                              .PTITULO = d.titulo,
                                              .PTIPO_TITULO = u"PV"_s,
                                              .PPARCELA = 0,
                                              .PVR_PARCELA = d.total,
                                              .PDT_VENCTO = d.data.date(),
                                              .PDT_PAGTO = d.data.date(),
                                              .PDT_VENCTO_ORIG = d.data.date()});
}

void registerEscritoresPedidoRoutines()
{
    QList<db::RoutineParameter> cabecalho = parametros(colunasCabecalho);
    cabecalho += parametros(colunasCabecalhoExtras);
    cabecalho.append({u"@PPED_BLOQUEADO"_s, S});
    cabecalho.append({u"@PCOD_PED"_s, I, true});
    db::registerRoutine({u"SP_ERP_INSERE_PV_PEDIDO"_s, cabecalho, inserePedido});

    QList<db::RoutineParameter> item = parametros(colunasItem);
    item += parametros(colunasItemExtras);
    db::registerRoutine({u"SP_ERP_INSERE_PV_PED_ITEM"_s, item, insereItem});

    registraInsercao("PRC_ERP_INSERE_PV_PEDIDO_ENDERECO", "PV_PEDIDO_ENDERECO", colunasEndereco);
    registraInsercao("PRC_ERP_INSERE_PV_PEDIDO_PARCELAS", "PV_PEDIDO_PARCELAS", colunasParcela);
    registraInsercao("SP_ERP_INSERE_PV_PED_ITEM_VOLUMES", "PV_PED_ITEM_VOLUMES", colunasVolume);
    registraInsercao("SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED", "PV_PED_ITEM_LOTE_MED", colunasLoteMed);
}

} // namespace tarvo::sales
