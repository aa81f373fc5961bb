#include "collection/geracao_remessa.h"

#include "collection/boleto_rotinas.h"
#include "collection/carteira_escritural.h"
#include "collection/cobranca_rotinas.h"
#include "collection/leitura_faixa.h"
#include "collection/motor_boleto.h"
#include "collection/opcoes_carteira.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/row_set.h"
#include "framework/db/server_clock.h"
#include "receivables/cancela_baixa_receber.h"
#include "receivables/receivables_menu.h"

#include <QSet>
#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;
using collection::BoletoCedente;
using collection::BoletoLote;
using collection::BoletoTitulo;
using collection::MotorBoleto;
using collection::OpcoesCarteira;

// The instalments composed into the portfolio of the branches and not sent, registered or paid.
// `filiais`: "= ?" for one branch or the bound list "IN (?,?)".
QString parcelasDaRemessa(const QString &filiais)
{
    return u" FROM CR_PARCELAS P WHERE P.COD_EMP = ? AND P.COD_DIV "_s + filiais +
           u" AND P.BANCOB = ? AND P.CARCOB = ? AND P.DT_CMP_CAR IS NOT NULL AND"
           " P.DT_GER_ARQ_REM IS NULL AND P.OCO_REG IS NULL AND P.DT_PAGTO IS NULL"_s;
}

// @pFILIAL is one branch ("7") or the centre's list of checked branches ("(001,002)").
struct ChaveRotina {
    QString filiais;
    QVariantList valores;
};

ChaveRotina valoresChave(int PEMPRESA, const QString &PFILIAL, const QString &PBANCO,
                          const QString &PCARTEIRA)
{
    const db::ListParameter lista = db::parseListParameter(PFILIAL, db::ListKind::Integers);
    ChaveRotina out;
    out.filiais = lista.isEmpty() ? u"IS NULL"_s : u"IN "_s + lista.sql;
    out.valores << PEMPRESA << lista.values << PBANCO.trimmed() << PCARTEIRA.trimmed();
    return out;
}

} // namespace

db::RowSet SP_ERP_PARAMGERARQREMESSA(db::Database &db, int PEMPRESA, const QString &PFILIAL,
                                     const QString &PBANCO, const QString &PCARTEIRA)
{
    const ChaveRotina chave = valoresChave(PEMPRESA, PFILIAL, PBANCO, PCARTEIRA);
    QSqlQuery q = db.exec(
        u"SELECT COUNT(*) AS QTD_TITULOS, COALESCE(SUM(P.VR_PAR), 0) AS VLR_TOTAL,"
        " (SELECT K.DIRREMESSA FROM CB_CARCOB K WHERE K.COD_EMP = P.COD_EMP AND"
        " K.COD_BAN = ? AND K.COD_CAR = ?) AS DIR_REMESSA"_s +
            parcelasDaRemessa(chave.filiais) + u" GROUP BY P.COD_EMP"_s,
        QVariantList{chave.valores.at(chave.valores.size() - 2), chave.valores.last()} +
            chave.valores);
    db::RowSet rows = db::RowSet::fromQuery(q);
    if (rows.isEmpty()) {
        rows.columns = QStringList{u"QTD_TITULOS"_s, u"VLR_TOTAL"_s, u"DIR_REMESSA"_s};
        rows.rows.append({0, 0.0, QVariant()});
    }
    return rows;
}

namespace {

// A title read by its branch and number; its type and series tell it from the others of both.
struct TituloLido {
    QString tipo;
    QString serie;
    QVariant codCli;
    QVariant data;
};
using TitulosLidos = QHash<qint64, QList<TituloLido>>;

qint64 numeroTitulo(const QVariant &div, const QVariant &titulo)
{
    return (qint64(div.toInt()) << 32) | quint32(titulo.toInt());
}

// The type without the blanks CHAR(4) pads it with, as PostgreSQL compares it.
QStringView semBrancos(const QString &s)
{
    QStringView v(s);
    while (v.endsWith(u' '))
        v.chop(1);
    return v;
}

// The title of the instalment (TITULO, TIPO, SERIE, COD_DIV at 0, 1, 3, 4), or null.
const TituloLido *tituloDe(const TitulosLidos &titulos, const QVariantList &p)
{
    const auto it = titulos.constFind(numeroTitulo(p.at(4), p.at(0)));
    if (it == titulos.cend())
        return nullptr;
    const QString tipo = p.at(1).toString();
    const QString serie = p.at(3).toString();
    for (const TituloLido &t : *it)
        if (semBrancos(t.tipo) == semBrancos(tipo) && t.serie == serie)
            return &t;
    return nullptr;
}

const QStringList colunasRemessa{u"NUMERODOCUMENTO"_s,
                                 u"TIPO"_s,
                                 u"NUMPARCELA"_s,
                                 u"SERIE"_s,
                                 u"COD_DIV"_s,
                                 u"BOLID"_s,
                                 u"CODIGOCLIENTE"_s,
                                 u"PESSOA_FJ"_s,
                                 u"SEUNUMERO"_s,
                                 u"DIASPROTESTO"_s,
                                 u"NOMESACADO"_s,
                                 u"CNPJSACADO"_s,
                                 u"CPFSACADO"_s,
                                 u"ENDERECOSACADO"_s,
                                 u"NUMEROSACADO"_s,
                                 u"COMPLEMENTOSACADO"_s,
                                 u"BAIRROSACADO"_s,
                                 u"CIDADESACADO"_s,
                                 u"ESTADOSACADO"_s,
                                 u"CEPSACADO"_s,
                                 u"DATADOCUMENTO"_s,
                                 u"DT_EMISSAO"_s,
                                 u"DATAVENCIMENTO"_s,
                                 u"VALORDOCUMENTO"_s,
                                 u"VLR_MULTA"_s,
                                 u"VLR_JUROS"_s,
                                 u"INSTRUCOESCAIXA"_s,
                                 u"CUSTOEMISSAOBOLETO"_s,
                                 u"VALORORIGINALBOLETO"_s};

// The remittance's instalments with their titles, payers and boletos. Each table is read alone,
// once, by the range of the keys of the one before it: joined, a database never analysed read
// the company's titles, customers and boletos through an index led by the company once per
// instalment. An instalment without its title or customer, or a portfolio without its row,
// gives no row.
QList<QVariantList> linhasDaRemessa(db::Database &db, const ChaveRotina &chave)
{
    QList<QVariantList> out;
    QSqlQuery k = db.exec(
        u"SELECT DIAS_PROTESTO, VLR_MULTA, VLR_JUROS, TEXTOINSTCAIXA FROM"
        " CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
        {chave.valores.first(), chave.valores.at(chave.valores.size() - 2), chave.valores.last()});
    QVariantList carteira;
    db::forEachRow(k, [&](QVariantList &&l) { carteira = std::move(l); });
    if (carteira.isEmpty())
        return out;
    QList<QVariantList> parcelas; // TITULO, TIPO, PARCELA, SERIE, COD_DIV, BOLID, DT_VECTO,
                                  // VR_CUSEMIBOL, VR_PAR
    QSqlQuery p =
        db.exec(u"SELECT P.TITULO, P.TIPO, P.PARCELA, P.SERIE, P.COD_DIV, P.BOLID,"
                " P.DT_VECTO, P.VR_CUSEMIBOL, P.VR_PAR"_s +
                    parcelasDaRemessa(chave.filiais) + u" ORDER BY P.BOLID, P.TITULO, P.PARCELA"_s,
                chave.valores);
    db::forEachRow(p, [&](QVariantList &&l) { parcelas.append(std::move(l)); });
    const int empresa = chave.valores.first().toInt();
    TitulosLidos titulos;
    QList<int> codClientes;
    QSet<int> clientesVistos;
    lePelaFaixa(db, empresa,
                 u"SELECT T.COD_DIV, T.TITULO, T.TIPO, T.SERIE, T.COD_CLI, T.DATA FROM"
                 " CR_TITULO T WHERE "_s,
                 u"TITULO"_s, 1, codigosDaColuna(parcelas, 0), u"T."_s, [&](QVariantList &&l) {
                     titulos[numeroTitulo(l.at(0), l.at(1))].append(
                         {l.at(2).toString(), l.at(3).toString(), l.at(4), l.at(5)});
                     if (!l.at(4).isNull() && !clientesVistos.contains(l.at(4).toInt())) {
                         clientesVistos.insert(l.at(4).toInt());
                         codClientes << l.at(4).toInt();
                     }
                 });
    QHash<int, QVariantList> clientes; // COD_CLI -> PESSOA_FJ .. CEPSACADO
    leClientesPelosCodigos(db, empresa,
                           u"SELECT C.COD_CLI, C.PESSOA_FJ, C.RAZAO_SOCIAL,"
                           " CASE WHEN C.PESSOA_FJ = 'F' THEN NULL ELSE C.CNPJ END,"
                           " CASE WHEN C.PESSOA_FJ = 'F' THEN C.CNPJ ELSE NULL END, C.ENDERECO,"
                           " C.NUMERO, C.COMPLEMENTO, C.BAIRRO, CI.DESCRICAO, C.UF, C.CEP"
                           " FROM TCLIENTES C LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP"
                           " AND CI.COD_CID = C.CIDADE WHERE "_s,
                           codClientes, u"C"_s, [&](QVariantList &&l) {
                               const int cod = l.takeFirst().toInt();
                               clientes.insert(cod, std::move(l));
                           });
    QHash<int, QVariantList> boletos; // NOSSONUMERO -> SEUNUMERO, DT_EMISSAO, VLR_BOLETO
    lePelaFaixa(db, empresa,
                 u"SELECT B.NOSSONUMERO, B.SEUNUMERO, B.DT_EMISSAO, B.VLR_BOLETO FROM"
                 " CB_BOLETOCOBRANCA B WHERE "_s,
                 u"NOSSONUMERO"_s, 0, codigosDaColuna(parcelas, 5), u"B."_s, [&](QVariantList &&l) {
                     const int nosso = l.takeFirst().toInt();
                     boletos.insert(nosso, std::move(l));
                 });
    for (const QVariantList &l : parcelas) {
        const TituloLido *t = tituloDe(titulos, l);
        const auto ci =
            t && !t->codCli.isNull() ? clientes.constFind(t->codCli.toInt()) : clientes.cend();
        if (ci == clientes.cend())
            continue;
        const QVariantList &c = *ci;
        const auto b = l.at(5).isNull() ? boletos.cend() : boletos.constFind(l.at(5).toInt());
        const bool temBoleto = b != boletos.cend();
        QVariantList r;
        r.reserve(colunasRemessa.size() + 3);
        r << l.at(0) << l.at(1) << l.at(2) << l.at(3) << l.at(4) << l.at(5) << t->codCli << c.at(0)
          << (temBoleto ? b->at(0) : QVariant()) << carteira.at(0);
        for (qsizetype i = 1; i < c.size(); ++i)
            r << c.at(i);
        r << t->data << (temBoleto ? b->at(1) : QVariant()) << l.at(6)
          << (temBoleto ? b->at(2) : l.at(8)) << carteira.at(1) << carteira.at(2) << carteira.at(3)
          << l.at(7) << l.at(8);
        out.append(std::move(r));
    }
    return out;
}

} // namespace

db::RowSet SP_ERP_PREPARAGERARQREMESSA(db::Database &db, int PEMPRESA, const QString &PFILIAL,
                                       const QString &PBANCO, const QString &PCARTEIRA)
{
    const ChaveRotina chave = valoresChave(PEMPRESA, PFILIAL, PBANCO, PCARTEIRA);
    db::RowSet rows;
    rows.columns = colunasRemessa;
    rows.rows = linhasDaRemessa(db, chave);
    const QDateTime hoje = db::DataServidor(db);
    const qsizetype multa = rows.columnIndex(u"VLR_MULTA"_s);
    const qsizetype juros = rows.columnIndex(u"VLR_JUROS"_s);
    const qsizetype valor = rows.columnIndex(u"VALORDOCUMENTO"_s);
    rows.columns << u"VALORMULTAATRASO"_s << u"VALORJUROSDIAATRASO"_s << u"DATAPROCESSAMENTO"_s;
    for (QVariantList &r : rows.rows) {
        const double v = r.at(valor).toDouble();
        r << ArredondaValor(r.at(multa).toDouble() / 100 * v, 2)
          << ArredondaValor(r.at(juros).toDouble() / 30 / 100 * v, 2) << hoje;
    }
    return rows;
}

OpcoesCarteira LeOpcoesCarteira(db::Database &db, const ChaveRemessa &k)
{
    QStringList linhas;
    QSqlQuery q = db.exec(u"SELECT DADO_CONFIG FROM CB_CONFIG_ADIC WHERE COD_EMP = ? AND"
                          " COD_BAN = ? AND COD_CAR = ?"_s,
                          {k.empresa, k.banco.trimmed(), k.carteira.trimmed()});
    while (q.next())
        linhas << q.value(0).toString();
    return OpcoesCarteira(linhas);
}

namespace {

struct Corrida {
    CorridaRemessa &run;
    BoletoLote &lote;
    const CarteiraEscritural &k;
    const OpcoesCarteira &op;
    bool bancoEmite = false;
    int dataEmissaoBoleto = 0;
    db::Database &db() const { return run.db(); }
    QString banco() const { return run.banco().trimmed(); }
};

QString data(const LinhaRemessa &l, const char *c)
{
    return l.v(c).isNull() ? QString() : l.d(c).toString(u"dd/MM/yyyy"_s);
}

void define(BoletoTitulo &t, const QString &nome, const QVariant &valor)
{
    t.PropriedadesRemessaCobreBem.append({nome, valor});
}

bool opcaoOuConf(const Corrida &c, const QString &conf, const QString &valor)
{
    return conf.trimmed() == valor || c.op.Tem(valor);
}

void preparaConta(Corrida &c)
{
    BoletoLote &lote = c.lote;
    lote.Cedente = BoletoCedente();
    lote.Cedente.Agencia = c.k.agencia.trimmed();
    lote.Cedente.Conta = c.k.contaCorrente.trimmed();
    lote.Cedente.CodigoCedente = c.k.codCedente.trimmed();
    lote.OutroDadoConfiguracao1 = c.k.outDadConf1.trimmed();
    lote.OutroDadoConfiguracao2 = c.k.outDadConf2.trimmed();
    lote.MeusDadosCobreBem.clear();
    lote.PropriedadesRemessaCobreBem.clear();
    if (c.op.Tem(u"LiteralCobrancaComCedilha.S"_s))
        lote.MeusDadosCobreBem.append({u"LiteralCobrancaComCedilha"_s, u"S"_s});
    if (c.op.Tem(u"NaoGerarRegistroDetalhe3"_s))
        lote.PropriedadesRemessaCobreBem.append(
            {u"ArquivoRemessa.NaoGerarRegistroDetalhe3"_s, true});
    lote.PropriedadesRemessaCobreBem.append(
        {u"ArquivoRemessa.Layout"_s, c.k.layoutArqRem.trimmed()});
    lote.DirArqRemessa = c.run.pastaTemporaria();
}

// The numbers and the payer of a new document.
void preencheSacado(Corrida &c, BoletoTitulo &d, const LinhaRemessa &l, qint64 numero)
{
    if (c.op.Tem(u"237.MULTA"_s) || c.k.outDadConf2.trimmed() == u"237.MULTA"_s)
        define(d, u"PercentualMultaAtraso"_s, c.k.vlrMulta);
    define(d, u"BancoEmiteBoleto"_s, c.bancoEmite);
    define(d, u"BancoGeraNossoNumero"_s, c.bancoEmite);
    define(d, u"NossoNumero"_s, c.bancoEmite ? u"00000"_s : QString::number(numero));
    define(d, u"NumeroDocumento"_s, QString::number(numero));
    if (!c.bancoEmite)
        define(d, u"CalculaDacNossoNumero"_s, false);
    define(d, u"TipoDocumentoCobranca"_s, c.k.tipoDocCob.trimmed());
    define(d, u"DiasProtesto"_s, c.k.diasProtesto);
    define(d, u"NomeSacado"_s, l.s("NOMESACADO"));
    if (!l.s("CNPJSACADO").isEmpty())
        define(d, u"CNPJSacado"_s, l.s("CNPJSACADO"));
    else
        define(d, u"CPFSacado"_s, l.s("CPFSACADO"));
    define(d, u"EnderecoSacado"_s, l.s("ENDERECOSACADO") + u" "_s + l.s("NUMEROSACADO"));
    define(d, u"BairroSacado"_s, l.s("BAIRROSACADO"));
    define(d, u"CidadeSacado"_s, l.s("CIDADESACADO"));
    define(d, u"EstadoSacado"_s, l.s("ESTADOSACADO"));
    define(d, u"CepSacado"_s, l.s("CEPSACADO"));
    define(d, u"DataDocumento"_s,
           data(l, c.dataEmissaoBoleto != 0 ? "DT_EMISSAO" : "DATADOCUMENTO"));
    define(d, u"DataVencimento"_s, data(l, "DATAVENCIMENTO"));
    define(d, u"DataProcessamento"_s, data(l, "DATAPROCESSAMENTO"));
    define(d, u"ValorDocumento"_s, l.n("VALORDOCUMENTO"));
    define(d, u"ValorMultaAtraso"_s, l.n("VALORMULTAATRASO"));
    define(d, u"ValorJurosDiaAtraso"_s, l.n("VALORJUROSDIAATRASO"));
}

// The contractual discount and the cashier's instructions.
void preencheDesconto(Corrida &c, BoletoTitulo &d, const LinhaRemessa &l)
{
    double valor = 0, perc = 0;
    QString tipo, texto;
    const bool temDesconto =
        ObtemDescontoContratualCliente(c.db(), c.run.pedido().empresa, l.v("CODIGOCLIENTE").toInt(),
                                       valor, perc, l.n("VALORDOCUMENTO"), tipo, texto);
    if (!temDesconto) {
        tipo.clear();
        texto.clear();
        valor = 0;
    }
    const QDate vencto = l.d("DATAVENCIMENTO");
    const QString venctoTexto = vencto.toString(u"dd/MM/yyyy"_s);
    if (temDesconto) {
        if (tipo == u"1"_s)
            define(d, u"PercentualDesconto"_s, perc);
        if (c.op.Tem(u"DATADESCONTO"_s))
            define(d, u"DataLimiteDesconto"_s, venctoTexto);
    }
    if (c.banco() != u"745"_s) {
        QString base = l.v("INSTRUCOESCAIXA").toString();
        if (base.left(18) == u"NAOGERMSGPROTESTO="_s)
            base = base.mid(18);
        define(d, u"PadroesBoleto.InstrucoesCaixa"_s, base + u"\r"_s + texto);
    } else if (tipo == u"0"_s && valor > 0) {
        define(d, u"ValorDesconto"_s, valor);
        define(d, u"DataLimiteDesconto"_s, venctoTexto);
    }
    const QString prefixo = u"DescDataValorContComercial"_s;
    if (c.op.ComPrefixo(prefixo) && (tipo == u"0"_s || (tipo == u"1"_s && valor > 0))) {
        define(d, u"ValorDesconto"_s, valor);
        const std::optional<int> dias = c.op.NumeroApos(prefixo + u"."_s);
        define(d, u"DataLimiteDesconto"_s,
               vencto.addDays(dias.value_or(0)).toString(u"dd/MM/yyyy"_s));
    }
}

// The portfolio's own switches on a new document.
void preencheInstrucoes(Corrida &c, BoletoTitulo &d, const LinhaRemessa &l)
{
    const QString conf2 = c.k.outDadConf2;
    if (opcaoOuConf(c, conf2, u"MSG"_s))
        for (const char *p :
             {"NaoGerarMensagemJuros", "NaoGerarMensagemMulta", "NaoGerarMensagemProtesto"})
            define(d, QString::fromLatin1(p), true);
    if (opcaoOuConf(c, conf2, u"001.ICOB3=1"_s))
        define(d, u"InstrucaoCobranca3"_s, u"1"_s);
    if (opcaoOuConf(c, conf2, u"001.ICOB3=2"_s))
        define(d, u"InstrucaoCobranca3"_s, u"2"_s);
    if (c.k.diasBaixaDevol > 0)
        define(d, u"ValorInstrucaoCobranca3"_s, QString::number(c.k.diasBaixaDevol));
    if (opcaoOuConf(c, conf2, u"FormaCadastramento=1"_s))
        d.MeusDados.append({u"FormaCadastramento"_s, u"1"_s});
    if (c.banco() == u"748"_s && (conf2.trimmed() == u"1"_s || conf2.trimmed() == u"3"_s))
        d.MeusDados.append({u"CodigoPracaSacado"_s, u"000000"_s});
    const bool convenioLider = opcaoOuConf(c, c.k.outDadConf3, u"ACEITE=0.CodigoConvenioLider"_s);
    if (convenioLider)
        d.MeusDados.append({u"CodigoConvenioLider"_s, c.k.contaCorrente.trimmed()});
    const QString vencto = l.d("DATAVENCIMENTO").toString(u"dd/MM/yyyy"_s);
    if (c.op.Tem(u"DataInicioMulta"_s))
        d.MeusDados.append({u"DataInicioMulta"_s, vencto});
    if (c.op.Tem(u"DataJurosMora"_s))
        d.MeusDados.append({u"DataJurosMora"_s, vencto});
    if (c.op.Tem(u"TaxaMulta212216"_s))
        d.MeusDados.append({u"TaxaMulta212216"_s, QString::number(c.k.vlrMulta)});
    if (convenioLider)
        define(d, u"Aceite"_s, u"0"_s);
    if (c.op.Tem(u"NumeroParcelaCarnet"_s))
        define(d, u"NumeroParcelaCarnet"_s, l.s("NUMPARCELA"));
}

// What every row adds to its document; the run stamps its instalment.
void preencheLinha(Corrida &c, BoletoTitulo &d, qint64 numero, const QDate &hoje)
{
    if (c.op.Tem(u"CIP130"_s))
        d.MeusDados.append({u"CodigoUsoBanco"_s, u"CIP130"_s});
    if (c.op.Tem(u"NumeroControle"_s))
        define(d, u"NumeroControle"_s, QString::number(numero));
    if (c.op.ComPrefixo(u"DataLimiteDesconto"_s)) {
        const int dias = c.op.NumeroApos(u"DataLimiteDesconto."_s).value_or(0);
        define(d, u"DataLimiteDesconto"_s, hoje.addDays(dias).toString(u"dd/MM/yyyy"_s));
    }
    for (const char *n : {"InstrucaoCobranca1.", "InstrucaoCobranca2."})
        if (const auto resto = c.op.ComPrefixo(QString::fromLatin1(n)))
            define(d, QString::fromLatin1(n).chopped(1), *resto);
    const QString prefixo = u"MeusDados.Remessa."_s;
    for (const QString &linha : c.op.TodasComPrefixo(prefixo)) {
        const QString resto = linha.mid(prefixo.size());
        const qsizetype ponto = resto.indexOf(u'.');
        d.MeusDados.append(
            {ponto < 0 ? resto : resto.left(ponto), ponto < 0 ? QString() : resto.mid(ponto + 1)});
    }
}

// One document per boleto (per row when the bank issues them); a company-issued row without
// a boleto number is left out and listed.
void preencheDocumentos(Corrida &c, MotorBoleto &motor)
{
    const QDate hoje = db::DataServidor(c.db()).date();
    const int empresa = c.run.pedido().empresa;
    qint64 corrente = c.k.nossoNumero;
    QVariant anterior = -99999;
    std::optional<size_t> doc;
    for (qsizetype r = 0; r < c.run.linhas().size(); ++r) {
        const LinhaRemessa l = c.run.linha(r);
        qint64 numero = corrente;
        const bool novo = c.bancoEmite || l.v("BOLID") != anterior;
        if (novo && !c.bancoEmite) {
            numero =
                ObtemBolIdParcela(c.db(), empresa, l.v("NUMERODOCUMENTO").toInt(), l.s("TIPO"),
                                  l.v("NUMPARCELA").toInt(), l.v("COD_DIV").toInt(), l.s("SERIE"));
            // No boleto number (-1 without the instalment, 0 for a null one).
            if (numero <= 0) {
                c.run.deixa(l.s("NUMERODOCUMENTO"));
                continue;
            }
        } else if (!c.bancoEmite) {
            numero = l.v("BOLID").toLongLong();
        }
        // Every row kept is stamped with its document's remittance.
        c.run.novoTitulo(l, c.bancoEmite ? QString::number(corrente) : l.s("BOLID"));
        if (novo) {
            motor.AdicionaTitulo();
            doc = motor.Lote().ListadeBoletos.size() - 1;
            BoletoTitulo &d = motor.Lote().ListadeBoletos[*doc];
            preencheSacado(c, d, l, numero);
            preencheDesconto(c, d, l);
            preencheInstrucoes(c, d, l);
        }
        preencheLinha(c, motor.Lote().ListadeBoletos[*doc], numero, hoje);
        anterior = c.bancoEmite ? QVariant(-99999) : l.v("BOLID");
        if (c.bancoEmite)
            ++corrente;
    }
}

// A value of the remittance row, none when the row has none.
QDateTime dataHoraOuNula(const QVariant &v)
{
    return v.isNull() ? QDateTime() : db::toDateTime(v);
}

std::optional<double> valorOuNulo(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

std::optional<int> inteiroOuNulo(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

QString textoOuNulo(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The bank-issued boletos: one row each, linked to its instalment, the counter moving on.
void gravaBoletosDoBanco(CorridaRemessa &run)
{
    db::Database &db = run.db();
    const CarteiraEscritural &k = run.carteira();
    const int empresa = run.pedido().empresa;
    const QString banco = run.banco().trimmed(), carteira = run.codCarteira().trimmed();
    for (qsizetype r = 0; r < run.linhas().size(); ++r) {
        const LinhaRemessa l = run.linha(r);
        try {
            const qint64 numero = collection::AlocaNossoNumero(db, empresa, banco, carteira);
            const QString cpfCnpj =
                l.s("CNPJSACADO").isEmpty() ? l.s("CPFSACADO") : l.s("CNPJSACADO");
            collection::SP_ERP_INCCE_BOLETOCOBRANCA_Args b;
            b.PCOD_EMP = empresa;
            b.PCOD_FIL = run.pedido().filialAuditoria;
            b.PCOD_BAN = banco;
            b.PCOD_CAR = carteira;
            b.PAGENCIA = k.agencia.trimmed();
            b.PCONTACORRENTE = k.contaCorrente.trimmed();
            b.PSEUNUMERO = QString::number(numero);
            b.PNOSSONUMERO = QString::number(numero);
            b.PDT_EMISSAO = dataHoraOuNula(l.v("DATAPROCESSAMENTO"));
            b.PDT_VENCTO = dataHoraOuNula(l.v("DATAVENCIMENTO"));
            b.PFLAG = u"0"_s;
            b.PCOD_CLI = inteiroOuNulo(l.v("CODIGOCLIENTE"));
            b.PCLI_CPFCNPJ = cpfCnpj;
            b.PCLI_RAZAOSOCIAL = l.s("NOMESACADO");
            b.PCLI_ENDERECO = l.s("ENDERECOSACADO");
            b.PCLI_BAIRRO = l.s("BAIRROSACADO");
            b.PCLI_CEP = l.s("CEPSACADO");
            b.PCLI_CIDADE = l.s("CIDADESACADO");
            b.PCLI_UF = l.s("ESTADOSACADO");
            b.PCLI_NUMERO = l.s("NUMEROSACADO");
            b.PCLI_COMPLEMENTO = l.s("COMPLEMENTOSACADO");
            b.PVLR_JUROSMORA = valorOuNulo(l.v("VALORJUROSDIAATRASO"));
            b.PTEXTO_INSTCAIXA = textoOuNulo(l.v("INSTRUCOESCAIXA"));
            b.PPRAZO_PROTESTO = k.diasProtesto;
            b.PVLR_MULTA = valorOuNulo(l.v("VALORMULTAATRASO"));
            b.PVLR_BOLETO = valorOuNulo(l.v("VALORDOCUMENTO"));
            b.PVR_ORIG_BOL = valorOuNulo(l.v("VALORORIGINALBOLETO"));
            b.PVR_CUSEMIBOL = valorOuNulo(l.v("CUSTOEMISSAOBOLETO"));
            collection::SP_ERP_INCCE_BOLETOCOBRANCA(db, b);
            collection::SP_ERP_ATUALIZABOLETOCR(
                db, {.PCOD_EMP = empresa,
                     .PTITULO = l.v("NUMERODOCUMENTO").toInt(),
                     .PPARCELA = l.v("NUMPARCELA").toInt(),
                     .PBOLID = numero,
                     .PTIPO = l.s("TIPO"),
                     .BOLDTVECT = dataHoraOuNula(l.v("DATAVENCIMENTO")),
                     .PVR_CUSEMIBOL = valorOuNulo(l.v("CUSTOEMISSAOBOLETO")),
                     .PCOD_FIL = l.v("COD_DIV").toInt(),
                     .PSERIE = l.s("SERIE")});
        } catch (const Error &e) {
            throw Error(u"Erro na inclusão do boleto ! "_s + e.message());
        }
    }
}

bool bancoEmite(CorridaRemessa &run)
{
    return run.db()
               .scalar(u"SELECT BANCO_EMI_BOL FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ?"
                       " AND COD_CAR = ?"_s,
                       {run.pedido().empresa, run.banco().trimmed(), run.codCarteira().trimmed()})
               .toString()
               .trimmed() == u"S"_s;
}

} // namespace

TotaisRemessa ParamGerArqRemessa(db::Database &db, const ChaveRemessa &chave)
{
    const db::RowSet rows =
        SP_ERP_PARAMGERARQREMESSA(db, chave.empresa, QString::number(chave.filial),
                                  chave.banco.trimmed(), chave.carteira.trimmed());
    TotaisRemessa out;
    out.qtdTitulos = rows.value(0, u"QTD_TITULOS"_s).toInt();
    out.vlrTotal = ArredondaValor(rows.value(0, u"VLR_TOTAL"_s).toDouble(), 2);
    out.dirRemessa = rows.value(0, u"DIR_REMESSA"_s).toString().trimmed();
    return out;
}

void ExigeDireitoRemessa(db::Database &db, int empresa, int usuario)
{
    app::exigeDireito(db, empresa, usuario, SistemaContasReceber(), kMenuCobrancaEscritural,
                      kItemGeracaoRemessa, app::Direito::Incluir);
}

OpcoesRemessa OpcoesRemessaCobreBem()
{
    OpcoesRemessa op;
    op.semTitulos = u"Erro ao Carregar Títulos para Geração do Arquivo."_s;
    op.auditoria = false;
    op.devolveLote = true;
    op.recusa = [](db::Database &db, const PedidoRemessaEscritural &p) -> std::optional<QString> {
        // Bank files are guarded here too, not only by the menu.
        try {
            ExigeDireitoRemessa(db, p.empresa, p.usuario);
        } catch (const Error &e) {
            return e.message();
        }
        return std::nullopt;
    };
    op.preenche = [](CorridaRemessa &run, MotorBoleto &motor) {
        Corrida c{run, motor.Lote(), run.carteira(), run.carteira().opcoes};
        try {
            c.bancoEmite = bancoEmite(run);
            c.dataEmissaoBoleto =
                run.db().scalar(u"SELECT DATA_EMISSAO_BOLETO FROM CR_PARAMETROS"_s).toInt();
            preparaConta(c);
            preencheDocumentos(c, motor);
        } catch (const Error &e) {
            throw Error(u"Erro na geração do Arquivo de Remessa ! "_s + e.message());
        }
        return true;
    };
    op.aposArquivo = [](CorridaRemessa &run) {
        if (bancoEmite(run))
            gravaBoletosDoBanco(run);
    };
    op.mensagemFim = [](const CorridaRemessa &run) {
        return MensagemFimRemessa(ResultadoRemessa{false, run.deixados()});
    };
    return op;
}

PedidoRemessaEscritural PedidoRemessaCobreBem(const ChaveRemessa &chave, const QString &dirRemessa,
                                              int usuario)
{
    PedidoRemessaEscritural p;
    p.empresa = chave.empresa;
    p.usuario = usuario;
    p.filiais = {chave.filial};
    p.filialAuditoria = chave.filial;
    p.bancoTexto = chave.banco.trimmed();
    p.carteiraTexto = chave.carteira.trimmed();
    // The folder itself: the component names the file.
    p.caminho = dirRemessa + u"/"_s;
    return p;
}

QString MensagemFimRemessa(const ResultadoRemessa &r)
{
    if (!r.erros.isEmpty())
        return u"Atenção! Houve um Erro na Captura dos Títulos: "_s + r.erros.join(u", "_s) +
               u"."_s;
    return u"Arquivo de cobrança gerado com sucesso!"_s;
}

} // namespace tarvo::receivables
