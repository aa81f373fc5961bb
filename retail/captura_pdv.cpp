/*
 * Loads a movement file in one of three layouts and writes its sales as orders.
 * CapturaMovimentoPDV runs the work as a job, ExecutaCapturaPDV reads and parses the file, and
 * Captura takes the sales one at a time: find the register, check it and the period, look for a
 * duplicate, then build in-memory record sets for the sales module. A problem with one sale goes
 * to the log and the run continues, while an Interrupcao ends the run. The global
 * sales::CodClientePadraoCaixa is shared with the sales module, so it must be set for the register
 * before an order is built.
 */
#include "retail/captura_pdv.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/statistics.h"
#include "invoicing/comissao_lista_preco.h"
#include "invoicing/item_tax_lookups.h"
#include "sales/comissao_item.h"
#include "sales/pedido_pdv.h"
#include "stock/average_cost_period.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

#include <memory>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

const QString mensagemSucesso = u"Captura efetuada com sucesso !"_s;
// 256 shifted left by 20 bits is 268,435,456 bytes; the refusal message shifts it back to show 256
// MB.
constexpr qint64 maiorArquivo = 256LL << 20;

// The tables each sale reads and writes by key, and how many sales go between two looks at
// whether they have statistics yet.
const QStringList tabelasDaVenda = {u"PV_PEDIDO"_s,           u"PV_PED_ITEM"_s,
                                    u"PV_ULTPRECO"_s,         u"PV_PEDIDO_FORMA_PAGTO_PDV"_s,
                                    u"CE_PRODUTOS"_s,         u"CE_ESTOQUEFILIAL"_s,
                                    u"CE_MOVIMENTO_ESTOQUE"_s};
constexpr int vendasEntreEstatisticas = 200;

// Ends the run: what the window shows, and what goes into the log.
struct Interrupcao {
    // The type does not derive from std::exception, so the handlers for database failures let it
    // through and executa turns it into the result.
    QString mensagem;
    QString tipo;
    QString log;
};

// What a sale needs from its register's record. Fields that the query finds no value for keep
// these defaults, and tipoMovto 0 means that there is no active movement type.
struct DadosCaixa {
    QString tipoBaixa;
    int arredondamento = 0;
    int tipoMovto = 0;
    QString cfop;
    QString uf;
    bool informaVendedor = false;
    QString listaPreco;
};

// Maps a value's type to the field type that can hold it. Types not listed, an invalid value among
// them, become text.
db::FieldType tipoDe(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        return db::FieldType::Integer;
    case QMetaType::LongLong:
        return db::FieldType::LargeInt;
    case QMetaType::Double:
        return db::FieldType::Float;
    case QMetaType::QDate:
        return db::FieldType::Date;
    case QMetaType::QDateTime:
        return db::FieldType::DateTime;
    default:
        return db::FieldType::String;
    }
}

// An in-memory record set of the records' fields (the first value that is not null gives a
// field's type).
std::unique_ptr<db::Dataset> registros(const QList<QVariantMap> &linhas)
{
    // Callers pass the null on as "no such records", so an empty list must not become an empty
    // record set.
    if (linhas.isEmpty())
        return nullptr;
    // Rows may carry different keys, for instance an item without COD_CONTA_CONTABIL next to one
    // with it. The fields are therefore the union of all the rows' keys, and a row lacking one
    // leaves that field unset.
    QMap<QString, QVariant> exemplo;
    for (const QVariantMap &l : linhas)
        for (auto it = l.cbegin(); it != l.cend(); ++it)
            if (!exemplo.value(it.key()).isValid() || exemplo.value(it.key()).isNull())
                exemplo[it.key()] = it.value();
    auto ds = std::make_unique<db::Dataset>();
    for (auto it = exemplo.cbegin(); it != exemplo.cend(); ++it) {
        const db::FieldType tipo = tipoDe(it.value());
        ds->addFieldDef(it.key(), tipo, tipo == db::FieldType::String ? 1000 : 0);
    }
    // The fields have to be defined before the set is created, and the set created before the
    // first row is appended.
    ds->CreateDataSet();
    for (const QVariantMap &l : linhas) {
        ds->Append();
        for (auto it = l.cbegin(); it != l.cend(); ++it)
            ds->FieldByName(it.key()).SetValue(it.value());
        ds->Post();
    }
    // Appending leaves the cursor on the last row; readers expect to start at the first.
    ds->First();
    return ds;
}

// One run over one parsed movement. It keeps references to the database, the job control, the
// parameters and the result, so these must outlive it. Its caches are not cleared, so each run
// needs a new object or it would work with settings read earlier.
class Captura {
public:
    Captura(db::Database &db, jobs::JobControl &controle, const ParametrosCaptura &p,
            ResultadoCaptura &r)
        : db_(db), controle_(controle), p_(p), r_(r)
    {
    }
    void executa(MovimentoCapturado &m);

private:
    int caixaDaVenda(const VendaCapturada &v, bool &encontrado);
    const DadosCaixa &dadosCaixa(int caixa);
    void confereCaixa(int caixa);
    void conferePeriodo(const QDate &dia);
    void terminaVenda(VendaCapturada &v);
    QVariantMap pedido(const VendaCapturada &v, int caixa, const QString &marcador,
                       bool &descontoTotal);
    QVariantMap item(const VendaCapturada &v, const ItemCapturado &i, const QVariantMap &pedido,
                     const DadosCaixa &dados);
    void comissao(QVariantMap &item, const ItemCapturado &i, const QVariantMap &pedido,
                  const QString &lista);
    void grava(VendaCapturada &v, int caixa, const QString &identidade);
    int condicaoDoCliente(int cliente);
    QString contaContabil(int produto, const DadosCaixa &dados);
    QString clientePadrao(int caixa);
    void gravaInutilizadas(const MovimentoCapturado &m);
    void confereEstatisticas();

    db::Database &db_;
    jobs::JobControl &controle_;
    const ParametrosCaptura &p_;
    ResultadoCaptura &r_;
    // Taken from the movement by executa before the first sale. It decides whether a native sale
    // finds its register by serial, how a missing item total is filled and which layout the sales
    // rules get.
    int flag_ = 0;
    QHash<int, DadosCaixa> caixas_;
    // Serial number to register code, with 0 for a serial that no register has.
    QHash<QString, int> series_;
    // Read once per run: what stays the same from one sale to the next.
    QHash<int, std::pair<int, QString>> clientesPadrao_; // register -> default customer, marker
    QHash<int, int> condicoes_;                          // customer -> CPG
    QHash<QString, QString> contas_;                     // product|CFOP|state -> account
    QHash<int, bool> periodos_;                          // year * 100 + month -> closed
};

// Avance sales, and native ones with flag 1 or from 3 up, carry a serial number that is looked up.
// The others, such as native with flag 2, give the code itself, which is returned as found without
// a query.
int Captura::caixaDaVenda(const VendaCapturada &v, bool &encontrado)
{
    encontrado = true;
    const bool porSerie = p_.layout == LayoutCaptura::Avance ||
                          (p_.layout == LayoutCaptura::Nativo && (flag_ == 1 || flag_ >= 3));
    if (!porSerie)
        return v.caixa;
    const auto it = series_.constFind(v.serieCaixa);
    // Misses are stored as 0 too, so an unknown serial repeated over many sales is queried once.
    if (it != series_.cend()) {
        encontrado = *it > 0;
        return *it;
    }
    QVariant codigo;
    try {
        // The ordering makes the choice repeatable when several registers of the company share a
        // serial.
        codigo = db_.scalar(u"SELECT COD_CAIXA FROM PV_CAIXAS WHERE COD_EMP = ? AND "
                            "TRIM(NR_SERIE_EQP) = ? ORDER BY COD_CAIXA"_s,
                            {p_.empresa, v.serieCaixa});
    } catch (const std::exception &e) {
        const QString t = u"Erro ao obter código do caixa! Msg.Original: "_s + errorMessage(e);
        throw Interrupcao{t, u"E"_s, t};
    }
    encontrado = !codigo.isNull();
    series_.insert(v.serieCaixa, codigo.toInt());
    return codigo.toInt();
}

// The register's settings, read once per register of the run.
const DadosCaixa &Captura::dadosCaixa(int caixa)
{
    // The reference returned points into caixas_, and inserting another register may move the
    // entries, so a caller must not keep it across a call for a different register.
    const auto it = caixas_.constFind(caixa);
    if (it != caixas_.cend())
        return *it;
    DadosCaixa d;
    db::Dataset consulta(&db_);
    QString falha;
    if (!sales::ConsultaDetalhesCaixaPDV(p_.empresa, caixa, consulta, d.tipoBaixa,
                                         d.arredondamento, falha))
        throw Interrupcao{falha, u"E"_s, u"Erro na pesquisa do cadastro de caixas!"_s};
    d.tipoMovto = TipoMovtoCX(db_, p_.empresa, caixa);
    try {
        // The left join keeps a register whose branch has no TDIVISAO row; its state is then
        // empty.
        QSqlQuery q = db_.exec(u"SELECT C.CFOP, D.UF, C.INFORMA_VENDEDOR, C.COD_LSTPRC FROM "
                               "PV_CAIXAS C LEFT JOIN TDIVISAO D ON D.COD_EMP = C.COD_EMP AND "
                               "D.COD_DIV = C.COD_DIV WHERE C.COD_EMP = ? AND C.COD_CAIXA = ?"_s,
                               {p_.empresa, caixa});
        if (q.next()) {
            d.cfop = q.value(0).toString().trimmed();
            d.uf = q.value(1).toString().trimmed();
            d.informaVendedor = q.value(2).toString().trimmed() == u"S"_s;
            d.listaPreco = q.value(3).toString().trimmed();
        }
    } catch (const std::exception &e) {
        const QString t =
            u"ERRO ao pesquisar CFOP e UF do caixa!\rMsg.Original: "_s + errorMessage(e);
        throw Interrupcao{t, u"E"_s, t};
    }
    return *caixas_.insert(caixa, d);
}

void Captura::confereCaixa(int caixa)
{
    // An inactive movement type stops the whole run, not just this sale, because later sales of
    // the register would meet the same setting. Avance files are exempt.
    if (p_.layout != LayoutCaptura::Avance && dadosCaixa(caixa).tipoMovto == 0) {
        const QString t = u"Tipo do Movimento de Venda do Caixa "_s + QString::number(caixa) +
                          u" está inativo. Processo de captura interrompido!"_s;
        throw Interrupcao{t, u"I"_s, t};
    }
}

void Captura::conferePeriodo(const QDate &dia)
{
    // The answer is kept per month, as a file usually holds many sales of the same one. The branch
    // tested is that of the parameters, not the register's own.
    const int chave = dia.year() * 100 + dia.month();
    auto it = periodos_.find(chave);
    if (it == periodos_.end())
        it = periodos_.insert(chave, stock::PeriodoFechadoCustoMedio(db_, p_.empresa, p_.filial,
                                                                     dia.year(), dia.month()));
    if (!*it)
        return;
    throw Interrupcao{p_.apelidoUsuario + u", período de captura com status FECHADO!\r"_s +
                          u"Captura não permitida, a mesma será interrompida."_s,
                      u"E"_s,
                      u"Período de captura com status FECHADO! Captura não permitida."_s};
}

// Builds the order's header row. clientePadrao must have run for this register first, because the
// default customer is read from the global it sets.
QVariantMap Captura::pedido(const VendaCapturada &v, int caixa, const QString &marcador,
                            bool &descontoTotal)
{
    const int padrao = sales::CodClientePadraoCaixa;
    // The customer named by a native sale wins, then the register's default, then the consumer
    // customer of the parameters. With a default of 50, a native sale for customer 7 goes to 7,
    // and an Avance sale to 50 whatever it names.
    int cliente = p_.clienteConsumidor;
    if (p_.layout == LayoutCaptura::Nativo && v.cliente != 0)
        cliente = v.cliente;
    else if (padrao != 0)
        cliente = padrao;
    QString usuario = v.operador;
    int forma = 0;
    if (p_.layout == LayoutCaptura::Nativo) {
        const std::pair<double, int> formas[] = {{v.dinheiro, p_.formaDinheiro},
                                                 {v.cheque, p_.formaCheque},
                                                 {v.cartao, p_.formaCartao},
                                                 {v.ticket, p_.formaTicket},
                                                 {v.convenio, p_.formaConvenio}};
        // The loop does not stop at the first match, so the last method with a value wins: 20 in
        // cash and 30 by card gives formaCartao.
        for (const auto &[valor, codigo] : formas)
            if (valor != 0)
                forma = codigo;
    } else {
        usuario = p_.layout == LayoutCaptura::Avance ? u"AVANCE"_s : u"CRIARE"_s;
        forma = p_.layout == LayoutCaptura::Avance ? 1 : 0;
    }
    // DATA loses its time while DT_ENTREGA keeps it. NUMVENPDV must be put together exactly as
    // terminaVenda builds its identity, for instance "1234-5" for sale 1234 at register 5, since
    // the duplicate check searches for that text.
    QVariantMap m = {
        {u"COD_EMP"_s, p_.empresa},
        {u"COD_DIV"_s, p_.filial},
        {u"COD_PED"_s, int(v.numero)},
        {u"COD_CLI"_s, cliente},
        {u"DATA"_s, QDateTime(v.data.date(), QTime(0, 0))},
        {u"DT_ENTREGA"_s, v.data},
        {u"DT_VECTO"_s, v.vencimento.isValid() ? QDateTime(v.vencimento, QTime(0, 0)) : v.data},
        {u"COD_VEND"_s, v.vendedor != 0 ? v.vendedor : p_.vendedorPadrao},
        {u"SITUACAO"_s, QString(v.situacao)},
        {u"COD_PAGTO"_s, condicaoDoCliente(cliente)},
        {u"FLAG"_s, u"N"_s},
        {u"USUARIO"_s, usuario},
        {u"NUMVENPDV"_s, QString::number(v.numero) + u"-"_s + QString::number(caixa)},
        {u"SERIE"_s, u"0"_s},
        {u"TIPO_MOVTO"_s, dadosCaixa(caixa).tipoMovto},
        {u"VR_PEDIDO"_s, 0.0},
        {u"VR_CUSTO"_s, 0.0},
        {u"VR_COMISSAO"_s, 0.0},
        // Read by the receivable title of a finalised sale.
        {u"PERC_DESC_TOTAL"_s, 0.0},
        {u"TIPO_PERC_DESC_TOTAL"_s, 0},
    };
    // This field, like the marker and the register below, is left out when it has no value, so
    // that no zero or blank is sent as if it were a real code.
    if (forma != 0)
        m[u"COD_FORMA"_s] = forma;
    if (!marcador.isEmpty())
        m[u"AUTORIZACAO"_s] = marcador;
    if (caixa > 0)
        m[u"COD_CAIXA"_s] = caixa;
    // Tells the sales rules that the discount belongs to the sale as a whole. Any positive
    // discount counts for Avance; a native sale must also be for customer 999999 and have no
    // version, and a Criare sale does not qualify.
    descontoTotal = p_.layout == LayoutCaptura::Avance
                        ? v.desconto > 0
                        : p_.layout == LayoutCaptura::Nativo && cliente == 999999 &&
                              v.versao.isEmpty() && v.desconto > 0;
    if (descontoTotal)
        m[u"VR_DESC"_s] = v.desconto;
    return m;
}

// Adjusts the finished item in place with the commission rules for its seller, customer, product
// and price list. If neither lookup yields a value the item stays as it was read.
void Captura::comissao(QVariantMap &item, const ItemCapturado &i, const QVariantMap &pedido,
                       const QString &lista)
{
    const invoicing::SP_ERP_GETCOMSOBREVENDAS_Result c = invoicing::SP_ERP_GETCOMSOBREVENDAS(
        db_, {.PCOD_EMP = p_.empresa,
              .PCOD_FIL = pedido.value(u"COD_DIV"_s).toInt(),
              .PCOD_LSTPRC = lista,
              .PVENDEDOR = pedido.value(u"COD_VEND"_s).toInt(),
              .PCOD_PROD = i.produto,
              .PCOD_CLI = pedido.value(u"COD_CLI"_s).toInt(),
              .PATEND_INTERNO = u"N"_s,
              .PVALIDA_COMNEGOCESPEC = u"S"_s});
    if (c.PVLRCOM || c.PVLRCOMPRODUNID || c.PVLRUNINEGOC) {
        if (c.PVLRCOM)
            item[u"COMISSAO"_s] = *c.PVLRCOM;
        if (c.PVLRCOMPRODUNID)
            item[u"COMISSAODIFVDRPRD"_s] = *c.PVLRCOMPRODUNID;
        // A negotiated unit price replaces both the sale price and the original price, and the
        // item then carries no price list, because its price no longer comes from one.
        if (c.PVLRUNINEGOC) {
            item.remove(u"COD_LSTPRC"_s);
            item[u"VR_UNIT"_s] = *c.PVLRUNINEGOC;
            item[u"VR_VENDA_ORIG"_s] = *c.PVLRUNINEGOC;
            item[u"SENHA_NEGOC_ESPECIFICA"_s] = 9999;
        } else if (!lista.isEmpty()) {
            item[u"COD_LSTPRC"_s] = lista;
        }
    }
    if (!lista.isEmpty()) {
        // Runs after the block above because it reads VR_UNIT, which a negotiated price may have
        // replaced. A positive result has the last word: with 3 from the first lookup and 5 here
        // the commission is 5, and with 0 here it stays 3.
        const double faixa = sales::ConsultaComissaoFaixaValor(
            db_, p_.empresa, i.produto, lista, item.value(u"VR_UNIT"_s).toDouble());
        if (faixa > 0)
            item[u"COMISSAO"_s] = faixa;
    }
}

QVariantMap Captura::item(const VendaCapturada &v, const ItemCapturado &i,
                          const QVariantMap &pedido, const DadosCaixa &dados)
{
    double total = i.total;
    // A negative total marks one that has to be worked out; zero is kept as a real total. With
    // flag 1 a positive ICMS base is used, otherwise quantity times price under the register's
    // rounding, so 3 at 2.50 gives 7.50.
    if (total < 0)
        total = flag_ == 1 && i.baseIcms > 0
                    ? i.baseIcms
                    : ArredondaPorTipo(2, dados.arredondamento, i.quantidade * i.unitario);
    // Cancelled items are written too, marked 'S' in CANCELADO. COD_PROD goes as text here,
    // whereas the tax rows built in grava hold it as a number.
    QVariantMap m = {{u"COD_EMP"_s, p_.empresa},
                     {u"COD_PED"_s, int(v.numero)},
                     {u"ITEM"_s, i.item},
                     {u"COD_PROD"_s, QString::number(i.produto)},
                     {u"UNID"_s, i.unidade},
                     {u"QTD"_s, i.quantidade},
                     {u"VR_CUSTO"_s, i.custo},
                     {u"VR_UNIT"_s, i.unitario},
                     {u"DESCONTO"_s, i.desconto},
                     {u"VR_TOTAL"_s, total},
                     {u"COMISSAO"_s, i.comissao},
                     {u"CANCELADO"_s, i.ativo ? u"N"_s : u"S"_s},
                     {u"PERC_ICMS"_s, i.percIcms},
                     {u"REDBASICMS"_s, i.reducaoIcms},
                     {u"COD_FIL_EST_FISICO"_s, p_.filial}};
    const QString conta = contaContabil(i.produto, dados);
    if (!conta.trimmed().isEmpty())
        m[u"COD_CONTA_CONTABIL"_s] = conta;
    const int vendedor = pedido.value(u"COD_VEND"_s).toInt();
    // Avance asks that the sale itself name a seller. Native asks that the register record sellers
    // and that the order's seller be other than the default one, so a sale that fell back to the
    // default earns no commission here. Criare items keep the commission read from the file.
    const bool comComissao = p_.layout == LayoutCaptura::Avance
                                 ? v.vendedor != 0
                                 : p_.layout == LayoutCaptura::Nativo && dados.informaVendedor &&
                                       vendedor > 0 && vendedor != p_.vendedorPadrao;
    if (comComissao)
        comissao(m, i, pedido, dados.listaPreco);
    return m;
}

void Captura::grava(VendaCapturada &v, int caixa, const QString &identidade)
{
    // Has to come before pedido, which reads the default customer that this call leaves in the
    // global.
    const QString marcador = clientePadrao(caixa);
    // The reference stays valid through this method because the calls below ask for this same
    // register, which is already cached.
    const DadosCaixa &dados = dadosCaixa(caixa);
    bool descontoTotal = false;
    const QVariantMap cabecalho = pedido(v, caixa, marcador, descontoTotal);
    QList<QVariantMap> itens;
    QList<QVariantMap> impostos;
    for (const ItemCapturado &i : v.itens) {
        itens << item(v, i, cabecalho, dados);
        if (!i.impostos.isEmpty()) {
            QVariantMap t = i.impostos;
            // Inserting a map replaces keys that are already there, so the company, order and
            // product of this sale win over values of the same name from the file. The coupon and
            // the payments below are treated alike.
            t.insert({{u"COD_EMP"_s, p_.empresa}, {u"COD_PED"_s, int(v.numero)},
                      {u"ITEM"_s, i.item}, {u"COD_PROD"_s, i.produto},
                      {u"COD_FIL"_s, p_.filial}});
            impostos << t;
        }
    }
    QVariantMap cupom = v.cupom;
    if (!cupom.isEmpty())
        cupom.insert({{u"COD_EMP"_s, p_.empresa}, {u"COD_DIV"_s, p_.filial},
                      {u"COD_PED"_s, int(v.numero)}});
    QList<QVariantMap> formas = v.pagamentos;
    for (QVariantMap &f : formas)
        f.insert({{u"COD_EMP"_s, p_.empresa}, {u"COD_PED"_s, int(v.numero)}});
    // These pointers own the record sets and must live until InserePedidoVendaPDV returns, as the
    // sale structure gets bare pointers. Parts the sale does not have are passed as null.
    const auto dsPedido = registros({cabecalho});
    const auto dsItens = registros(itens);
    const auto dsImpostos = registros(impostos);
    const auto dsFormas = registros(formas);
    const auto dsCupom = registros(cupom.isEmpty() ? QList<QVariantMap>{} : QList<QVariantMap>{cupom});
    const auto dsNfce = registros(v.nfce ? QList<QVariantMap>{*v.nfce} : QList<QVariantMap>{});
    sales::VendaPDV venda{dsPedido.get(), dsItens.get(),  dsImpostos.get(), dsFormas.get(),
                          dsCupom.get(),  dsNfce.get(), descontoTotal};
    // Version, CEP and flag reach the rules for native files alone. Flags 1 and 2 go through
    // unchanged; 3 and above are first capped at 2 and then set to 0 below.
    sales::CaixaPDV regras{dados.tipoBaixa, dados.arredondamento,
                           p_.layout == LayoutCaptura::Nativo ? v.versao : QString(),
                           p_.layout == LayoutCaptura::Nativo ? v.cep : QString(),
                           p_.layout == LayoutCaptura::Nativo ? qMin(flag_, 2) : 0};
    if (p_.layout == LayoutCaptura::Nativo && flag_ >= 3)
        regras.layout = 0;
    const QString falha = sales::InserePedidoVendaPDV(db_, venda, regras);
    // An empty text means saved. A duplicate found during the save is counted like one found
    // before it; any other failure is just logged, and the run goes on with the next sale.
    if (falha.isEmpty()) {
        ++r_.gravadas;
    } else if (venda.duplicada) {
        ++r_.duplicadas;
        r_.log << identidade + u": "_s + VerificarVendaDuplicada(db_, p_.empresa, identidade,
                                                                 v.data.date());
    } else {
        r_.log << u"Venda "_s + identidade + u": "_s + falha;
    }
}

int Captura::condicaoDoCliente(int cliente)
{
    // An unknown customer or an empty CPG gives 0, which is cached like any other answer.
    auto it = condicoes_.find(cliente);
    if (it == condicoes_.end())
        it = condicoes_.insert(
            cliente, db_.scalar(u"SELECT CPG FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                                {p_.empresa, cliente})
                         .toInt());
    return *it;
}

QString Captura::contaContabil(int produto, const DadosCaixa &dados)
{
    // CFOP and state belong to the key because registers in one run may differ in them, and the
    // same product may then have another account.
    const QString chave = u"%1|%2|%3"_s.arg(produto).arg(dados.cfop, dados.uf);
    auto it = contas_.find(chave);
    if (it == contas_.end())
        it = contas_.insert(chave, invoicing::RetornaContaContabilProduto(
                                       db_, p_.empresa, produto, dados.cfop, dados.uf));
    return *it;
}

// The register's default customer and marker, read once; the sales rules read the default
// customer of the sale being written from CodClientePadraoCaixa.
QString Captura::clientePadrao(int caixa)
{
    auto it = clientesPadrao_.find(caixa);
    if (it == clientesPadrao_.end()) {
        QString marcador;
        sales::RetornaClientePadraoCaixa(db_, p_.empresa, caixa, marcador);
        it = clientesPadrao_.insert(caixa, {sales::CodClientePadraoCaixa, marcador});
    }
    // Set on a cache hit as well: when sales of registers 1 and 2 alternate, the global still
    // holds the other register's customer.
    sales::CodClientePadraoCaixa = it->first;
    return it->second;
}

// Takes one sale through the checks and writes it if it passes. The checks on register and period
// also apply to an unfinished sale, so that one can end the run although it would not be written
// itself.
void Captura::terminaVenda(VendaCapturada &v)
{
    bool encontrado = true;
    const int caixa = caixaDaVenda(v, encontrado);
    // An unknown serial costs an Avance file this one sale, but ends the run of a native file with
    // flag 1.
    if (!encontrado && p_.layout == LayoutCaptura::Avance) {
        r_.log << u"Caixa não encontrado para o número de série %1: cupom %2 não capturado."_s
                      .arg(v.serieCaixa)
                      .arg(v.numero);
        return;
    }
    if (!encontrado && flag_ == 1) {
        const QString t = u"Caixa não encontrado! Processo de captura interrompido!"_s;
        throw Interrupcao{t, u"I"_s, t};
    }
    // confereCaixa skips the settings for Avance, so they are loaded here to make a failed read
    // end the run in that layout too.
    dadosCaixa(caixa);
    confereCaixa(caixa);
    conferePeriodo(v.data.date());
    if (!v.terminada)
        return;
    const QString identidade = QString::number(v.numero) + u"-"_s + QString::number(caixa);
    // "1234567-12" has exactly 10 characters and passes; "12345678-12" has 11 and is logged and
    // left out.
    if (identidade.size() > 10) {
        r_.log << u"Venda %1: a identificação da venda excede 10 caracteres (NUMVENPDV)."_s.arg(
            identidade);
        return;
    }
    // Criare looks for the duplicate within the branch, so another branch may hold the same number
    // on that day. The other layouts search the whole company.
    const std::optional<int> filial =
        p_.layout == LayoutCaptura::Criare ? std::optional<int>(p_.filial) : std::nullopt;
    const QString duplicada =
        VerificarVendaDuplicada(db_, p_.empresa, identidade, v.data.date(), filial);
    if (!duplicada.isEmpty()) {
        ++r_.duplicadas;
        r_.log << identidade + u": "_s + duplicada;
        return;
    }
    // Tested after the duplicate check, so a repeated sale in situation 'C' is still counted and
    // logged as a duplicate. Avance writes these sales; the other layouts pass over them silently.
    if (v.situacao == u'C' && p_.layout != LayoutCaptura::Avance)
        return;
    grava(v, caixa, identidade);
}

void Captura::gravaInutilizadas(const MovimentoCapturado &m)
{
    QList<QVariantMap> linhas;
    for (const InutilizadaCapturada &i : m.inutilizadas) {
        // A bare sale holding just the register and serial, which is all caixaDaVenda reads, lets
        // these records find their register by the same rules and cache as the sales.
        VendaCapturada dono;
        dono.caixa = i.caixa;
        dono.serieCaixa = i.serieCaixa;
        bool encontrado = true;
        QVariantMap l = i.campos;
        l.insert({{u"COD_EMP"_s, p_.empresa},
                  {u"COD_CAIXA"_s, caixaDaVenda(dono, encontrado)},
                  {u"COD_DIV"_s, p_.filial}});
        linhas << l;
    }
    const auto ds = registros(linhas);
    if (!ds)
        return;
    QString erro;
    // This comes after the sales, so a failure here reports the run as interrupted although its
    // sales have already been handled.
    if (!sales::InsereInutilizacaoNFCe(db_, erro, *ds))
        throw Interrupcao{erro, u"E"_s, erro};
}

// PostgreSQL plans a table it never analysed as a few rows, and may then find an order by its
// key through any index led by the company, reading all of the company's orders for each sale;
// a table the capture itself fills from empty is analysed once it holds rows. Between sales, so
// no sale's transaction waits on it; plans without statistics are slower, not wrong: a failure
// is only logged.
void Captura::confereEstatisticas()
{
    if (db_.inTransaction())
        return;
    try {
        db::gatherMissingStatistics(db_, tabelasDaVenda);
    } catch (const std::exception &e) {
        qWarning("Estatísticas das vendas não atualizadas: %s", qUtf8Printable(errorMessage(e)));
    }
}

void Captura::executa(MovimentoCapturado &m)
{
    flag_ = m.flag;
    r_.log << m.log;
    controle_.setMaximum(int(m.vendas.size()));
    // Clears what an earlier user of the global may have left, before the first sale sets its own.
    sales::CodClientePadraoCaixa = 0;
    try {
        int lidas = 0;
        for (VendaCapturada &v : m.vendas) {
            // True before the sales at positions 0, 200, 400 and so on, thus also once before
            // anything is written.
            if (lidas++ % vendasEntreEstatisticas == 0)
                confereEstatisticas();
            controle_.checkCancel();
            controle_.setStatus(u"Aguarde capturando ... "_s + QString::number(v.numero));
            // A sale that the reader marked as faulty is not processed, yet it still advances the
            // progress bar.
            if (v.falha.isEmpty())
                terminaVenda(v);
            controle_.advance();
        }
        gravaInutilizadas(m);
        // Says that the run reached its end, not that every sale was written; the counters and the
        // log tell the rest.
        r_.mensagem = mensagemSucesso;
        r_.tipoMensagem = u"I"_s;
    } catch (const Interrupcao &i) {
        r_.interrompida = true;
        r_.mensagem = i.mensagem;
        r_.tipoMensagem = i.tipo;
        r_.log << i.log;
    }
    sales::CodClientePadraoCaixa = 0;
}

} // namespace

// Gives 0 when the register has no movement type, or one that is not active; confereCaixa relies
// on that to stop the run.
int TipoMovtoCX(db::Database &db, int empresa, int caixa)
{
    return db
        .scalar(u"SELECT T.COD_TIPO_OP FROM VD_TIPOMOVTO T INNER JOIN PV_CAIXAS C ON "
                "C.COD_EMP = T.COD_EMP AND C.TIPO_MOVTO = T.COD_TIPO_OP WHERE T.COD_EMP = ? AND "
                "T.ATIVO = 'S' AND C.COD_CAIXA = ?"_s,
                {empresa, caixa})
        .toInt();
}

QString VerificarVendaDuplicada(db::Database &db, int empresa, const QString &identidade,
                                const QDate &dia, std::optional<int> filial)
{
    // The range runs from midnight up to, but not including, the next midnight: a sale at 23:59
    // matches and one at 00:00 of the following day does not. Comparing the bare column leaves an
    // index on DATA usable.
    QString sql = u"SELECT 1 FROM PV_PEDIDO WHERE COD_EMP = ? AND DATA >= ? AND DATA < ? AND "
                  "NUMVENPDV = ?"_s;
    QVariantList params{empresa, QDateTime(dia, QTime(0, 0)),
                        QDateTime(dia.addDays(1), QTime(0, 0)), identidade};
    if (filial) {
        sql += u" AND COD_DIV = ?"_s;
        params << *filial;
    }
    if (db.scalar(sql, params).isNull())
        return {};
    return u"Existe na data venda com o mesmo num.controle. Captura desta venda cancelada"_s;
}

void ExecutaCapturaPDV(db::Database &db, jobs::JobControl &controle,
                       const ParametrosCaptura &parametros, ResultadoCaptura &resultado)
{
    QFile arquivo(parametros.arquivo);
    // A directory or a file that cannot be opened gives the same plain message, and the call
    // returns normally without marking the run as interrupted.
    if (!QFileInfo(parametros.arquivo).isFile() || !arquivo.open(QIODevice::ReadOnly)) {
        resultado.mensagem = u"Arquivo para captura não encontrado"_s;
        resultado.tipoMensagem = u"I"_s;
        return;
    }
    if (arquivo.size() > maiorArquivo)
        throw Error(u"Arquivo de movimento maior que o permitido (%1 MB)."_s.arg(maiorArquivo >> 20));
    // Reading is bounded as well, so a file that grows after the size test cannot fill the memory.
    const QByteArray bytes = arquivo.read(maiorArquivo + 1);
    MovimentoCapturado movimento;
    switch (parametros.layout) {
    case LayoutCaptura::Nativo:
        movimento = LeMovimentoNativo(bytes);
        break;
    case LayoutCaptura::Avance:
        movimento = LeMovimentoAvance(bytes);
        break;
    case LayoutCaptura::Criare:
        // The reader for this layout is given the register worked out from the file's path,
        // besides the bytes.
        movimento = LeMovimentoCriare(bytes, CaixaArquivoCriare(parametros.arquivo));
        break;
    }
    Captura(db, controle, parametros, resultado).executa(movimento);
}

ResultadoCaptura CapturaMovimentoPDV(db::Database &db, const ParametrosCaptura &parametros)
{
    ResultadoCaptura resultado;
    jobs::Job job;
    job.titulo = u"Captura Movimento PDV"_s;
    job.banco = &db;
    // The work uses the database handed to it by the runner. It writes into resultado by
    // reference, so what was logged and counted before a cancellation or failure is still
    // returned.
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        ExecutaCapturaPDV(banco, controle, parametros, resultado);
    };
    const jobs::JobOutcome fim = jobs::runJob(job);
    if (fim.cancelado()) {
        resultado.interrompida = true;
        resultado.mensagem = u"Captura interrompida..."_s;
        resultado.tipoMensagem = u"I"_s;
    } else if (fim.falhou()) {
        resultado.interrompida = true;
        resultado.mensagem = fim.mensagem;
        resultado.tipoMensagem = u"E"_s;
        resultado.log << fim.mensagem;
    }
    // Repeated here because an exception other than Interrupcao leaves executa before it reaches
    // its own reset.
    sales::CodClientePadraoCaixa = 0;
    return resultado;
}

} // namespace tarvo::retail
