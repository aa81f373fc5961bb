#include "receivables/geracao_remessa.h"

#include "collection/cobranca_rotinas.h"
#include "collection/conta_cobrebem.h"
#include "collection/opcoes_carteira.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/routines.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_file.h"
#include "receivables/boleto_rotinas.h"
#include "receivables/cancela_baixa_receber.h"
#include "receivables/receivables_menu.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;
using collection::ContaCobreBem;
using collection::DocumentoCobreBem;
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

ChaveRotina valoresChave(const db::RoutineContext &c)
{
    const db::ListParameter lista =
        db::parseListParameter(c.param(u"@pFILIAL"_s).toString(), db::ListKind::Integers);
    ChaveRotina out;
    out.filiais = lista.isEmpty() ? u"IS NULL"_s : u"IN "_s + lista.sql;
    out.valores << c.param(u"@pEMPRESA"_s) << lista.values
                << c.param(u"@pBANCO"_s).toString().trimmed()
                << c.param(u"@pCARTEIRA"_s).toString().trimmed();
    return out;
}

void paramGerArqRemessa(db::RoutineContext &c)
{
    const ChaveRotina chave = valoresChave(c);
    QSqlQuery q = c.db().exec(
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
    c.addResultSet(std::move(rows));
}

// One row per instalment composed into the portfolio on the branches and not yet sent,
// registered or paid, ordered by boleto (BOLID), then title and instalment, so the rows of one
// boleto are consecutive; money of the portfolio's rates rounded here (fine = rate / 100 ×
// value, interest per day = monthly rate / 30 / 100 × value). PESSOA_FJ is the kind of the
// title's own customer of the company, SEUNUMERO the boleto's (null without a boleto row).
void preparaGerArqRemessa(db::RoutineContext &c)
{
    const ChaveRotina chave = valoresChave(c);
    const QString filtro = parcelasDaRemessa(chave.filiais);
    QSqlQuery q = c.db().exec(
        u"SELECT P.TITULO AS NUMERODOCUMENTO, P.TIPO, P.PARCELA AS NUMPARCELA, P.SERIE,"
        " P.COD_DIV, P.BOLID, T.COD_CLI AS CODIGOCLIENTE, C.PESSOA_FJ, B.SEUNUMERO,"
        " K.DIAS_PROTESTO AS DIASPROTESTO, C.RAZAO_SOCIAL AS NOMESACADO,"
        " CASE WHEN C.PESSOA_FJ = 'F' THEN NULL ELSE C.CNPJ END AS CNPJSACADO,"
        " CASE WHEN C.PESSOA_FJ = 'F' THEN C.CNPJ ELSE NULL END AS CPFSACADO,"
        " C.ENDERECO AS ENDERECOSACADO, C.NUMERO AS NUMEROSACADO,"
        " C.COMPLEMENTO AS COMPLEMENTOSACADO, C.BAIRRO AS BAIRROSACADO,"
        " CI.DESCRICAO AS CIDADESACADO, C.UF AS ESTADOSACADO, C.CEP AS CEPSACADO,"
        " T.DATA AS DATADOCUMENTO, B.DT_EMISSAO, P.DT_VECTO AS DATAVENCIMENTO,"
        " CASE WHEN B.NOSSONUMERO IS NULL THEN P.VR_PAR ELSE B.VLR_BOLETO END"
        " AS VALORDOCUMENTO, K.VLR_MULTA, K.VLR_JUROS, K.TEXTOINSTCAIXA AS INSTRUCOESCAIXA,"
        " P.VR_CUSEMIBOL AS CUSTOEMISSAOBOLETO, P.VR_PAR AS VALORORIGINALBOLETO"
        " FROM CR_PARCELAS P"
        " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
        " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
        " JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " JOIN CB_CARCOB K ON K.COD_EMP = P.COD_EMP AND K.COD_BAN = P.BANCOB AND"
        " K.COD_CAR = P.CARCOB"
        " LEFT JOIN CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND B.NOSSONUMERO = P.BOLID"_s +
            filtro.mid(filtro.indexOf(u" WHERE"_s)) + u" ORDER BY P.BOLID, P.TITULO, P.PARCELA"_s,
        chave.valores);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const QDateTime hoje = db::DataServidor(c.db());
    const qsizetype multa = rows.columnIndex(u"VLR_MULTA"_s);
    const qsizetype juros = rows.columnIndex(u"VLR_JUROS"_s);
    const qsizetype valor = rows.columnIndex(u"VALORDOCUMENTO"_s);
    rows.columns << u"VALORMULTAATRASO"_s << u"VALORJUROSDIAATRASO"_s << u"DATAPROCESSAMENTO"_s;
    for (QVariantList &r : rows.rows) {
        const double v = r.at(valor).toDouble();
        r << ArredondaValor(r.at(multa).toDouble() / 100 * v, 2)
          << ArredondaValor(r.at(juros).toDouble() / 30 / 100 * v, 2) << hoje;
    }
    c.addResultSet(std::move(rows));
}

db::RowSet chamaRotina(db::Database &db, const QString &nome, const ChaveRemessa &chave)
{
    db::RoutineResult r = db::callRoutine(
        db, nome,
        {{u"@PEMPRESA"_s, chave.empresa},
         {u"@PFILIAL"_s, QString::number(chave.filial)},
         {u"@PBANCO"_s, chave.banco.trimmed()},
         {u"@PCARTEIRA"_s, chave.carteira.trimmed()}});
    return r.resultSets.isEmpty() ? db::RowSet{} : r.resultSets.first();
}

// The portfolio columns the run uses, read with the row locked (its counters move with it).
struct Carteira {
    QVariantMap col;
    QString s(const char *n) const { return col.value(QString::fromLatin1(n)).toString().trimmed(); }
    int i(const char *n) const { return col.value(QString::fromLatin1(n)).toInt(); }
    double d(const char *n) const { return col.value(QString::fromLatin1(n)).toDouble(); }
};

Carteira leCarteira(db::Database &db, const ChaveRemessa &k)
{
    QSqlQuery q = db::lockRows(
        db, u"SELECT * FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
        {k.empresa, k.banco.trimmed(), k.carteira.trimmed()});
    Carteira out;
    if (!q.next())
        throw Error(u"Carteira de cobrança "_s + k.carteira + u" do banco "_s + k.banco +
                    u" não cadastrada."_s);
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c)
        out.col.insert(rec.fieldName(c).toUpper(), q.value(c));
    return out;
}

} // namespace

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

struct Linha {
    const db::RowSet *rows;
    qsizetype r;
    QVariant v(const char *c) const { return rows->value(r, QString::fromLatin1(c)); }
    QString s(const char *c) const { return v(c).toString().trimmed(); }
    QString data(const char *c) const
    {
        return v(c).isNull() ? QString() : db::toDate(v(c)).toString(u"dd/MM/yyyy"_s);
    }
};

struct Corrida {
    db::Database &db;
    ContaCobreBem &conta;
    const ChaveRemessa &chave;
    const Carteira &k;
    const OpcoesCarteira &op;
    bool bancoEmite = false;
    int dataEmissaoBoleto = 0;
    QStringList erros;
};

bool opcaoOuConf(const Corrida &c, const char *conf, const QString &valor)
{
    return c.k.s(conf) == valor || c.op.Tem(valor);
}

void conectaConta(Corrida &c)
{
    ContaCobreBem &conta = c.conta;
    if (!conta.Conectado())
        conta.Conecta();
    conta.Define(u"CodigoAgencia"_s, c.k.s("AGENCIA"));
    conta.Define(u"NumeroContaCorrente"_s, c.k.s("CONTACORRENTE"));
    conta.Define(u"CodigoCedente"_s, c.k.s("COD_CEDENTE"));
    if (!c.k.s("OUT_DAD_CONF1").isEmpty())
        conta.Define(u"OutroDadoConfiguracao1"_s, c.k.s("OUT_DAD_CONF1"));
    if (!c.k.s("OUT_DAD_CONF2").isEmpty())
        conta.Define(u"OutroDadoConfiguracao2"_s, c.k.s("OUT_DAD_CONF2"));
    if (c.op.Tem(u"LiteralCobrancaComCedilha.S"_s))
        conta.AdicionaMeusDados(u"LiteralCobrancaComCedilha"_s, u"S"_s);
    conta.LimpaDocumentos();
}

// The numbers and the payer of a new document.
void preencheSacado(Corrida &c, DocumentoCobreBem &d, const Linha &l, qint64 numero)
{
    if (c.op.Tem(u"237.MULTA"_s) || c.k.s("OUT_DAD_CONF2") == u"237.MULTA"_s)
        d.Define(u"PercentualMultaAtraso"_s, c.k.d("VLR_MULTA"));
    d.Define(u"BancoEmiteBoleto"_s, c.bancoEmite);
    d.Define(u"BancoGeraNossoNumero"_s, c.bancoEmite);
    d.Define(u"NossoNumero"_s, c.bancoEmite ? u"00000"_s : QString::number(numero));
    d.Define(u"NumeroDocumento"_s, QString::number(numero));
    if (!c.bancoEmite)
        d.Define(u"CalculaDacNossoNumero"_s, false);
    d.Define(u"TipoDocumentoCobranca"_s, c.k.s("TIPODOCCOB"));
    d.Define(u"DiasProtesto"_s, c.k.i("DIAS_PROTESTO"));
    d.Define(u"NomeSacado"_s, l.s("NOMESACADO"));
    if (!l.s("CNPJSACADO").isEmpty())
        d.Define(u"CNPJSacado"_s, l.s("CNPJSACADO"));
    else
        d.Define(u"CPFSacado"_s, l.s("CPFSACADO"));
    d.Define(u"EnderecoSacado"_s, l.s("ENDERECOSACADO") + u" "_s + l.s("NUMEROSACADO"));
    d.Define(u"BairroSacado"_s, l.s("BAIRROSACADO"));
    d.Define(u"CidadeSacado"_s, l.s("CIDADESACADO"));
    d.Define(u"EstadoSacado"_s, l.s("ESTADOSACADO"));
    d.Define(u"CepSacado"_s, l.s("CEPSACADO"));
    d.Define(u"DataDocumento"_s,
             l.data(c.dataEmissaoBoleto != 0 ? "DT_EMISSAO" : "DATADOCUMENTO"));
    d.Define(u"DataVencimento"_s, l.data("DATAVENCIMENTO"));
    d.Define(u"DataProcessamento"_s, l.data("DATAPROCESSAMENTO"));
    d.Define(u"ValorDocumento"_s, l.v("VALORDOCUMENTO").toDouble());
    d.Define(u"ValorMultaAtraso"_s, l.v("VALORMULTAATRASO").toDouble());
    d.Define(u"ValorJurosDiaAtraso"_s, l.v("VALORJUROSDIAATRASO").toDouble());
}

// The contractual discount and the cashier's instructions.
void preencheDesconto(Corrida &c, DocumentoCobreBem &d, const Linha &l)
{
    double valor = 0, perc = 0;
    QString tipo, texto;
    const bool temDesconto = ObtemDescontoContratualCliente(
        c.db, c.chave.empresa, l.v("CODIGOCLIENTE").toInt(), valor, perc,
        l.v("VALORDOCUMENTO").toDouble(), tipo, texto);
    if (!temDesconto) {
        tipo.clear();
        texto.clear();
        valor = 0;
    }
    const QDate vencto = db::toDate(l.v("DATAVENCIMENTO"));
    const QString venctoTexto = vencto.toString(u"dd/MM/yyyy"_s);
    if (temDesconto) {
        if (tipo == u"1"_s)
            d.Define(u"PercentualDesconto"_s, perc);
        if (c.op.Tem(u"DATADESCONTO"_s))
            d.Define(u"DataLimiteDesconto"_s, venctoTexto);
    }
    if (c.chave.banco.trimmed() != u"745"_s) {
        QString base = l.v("INSTRUCOESCAIXA").toString();
        if (base.left(18) == u"NAOGERMSGPROTESTO="_s)
            base = base.mid(18);
        d.Define(u"PadroesBoleto.InstrucoesCaixa"_s, base + u"\r"_s + texto);
    } else if (tipo == u"0"_s && valor > 0) {
        d.Define(u"ValorDesconto"_s, valor);
        d.Define(u"DataLimiteDesconto"_s, venctoTexto);
    }
    const QString prefixo = u"DescDataValorContComercial"_s;
    if (c.op.ComPrefixo(prefixo) && (tipo == u"0"_s || (tipo == u"1"_s && valor > 0))) {
        d.Define(u"ValorDesconto"_s, valor);
        const std::optional<int> dias = c.op.NumeroApos(prefixo + u"."_s);
        d.Define(u"DataLimiteDesconto"_s,
                 vencto.addDays(dias.value_or(0)).toString(u"dd/MM/yyyy"_s));
    }
}

// The portfolio's own switches on a new document.
void preencheInstrucoes(Corrida &c, DocumentoCobreBem &d, const Linha &l)
{
    const QString conf2 = c.k.s("OUT_DAD_CONF2");
    if (opcaoOuConf(c, "OUT_DAD_CONF2", u"MSG"_s))
        for (const char *p : {"NaoGerarMensagemJuros", "NaoGerarMensagemMulta",
                              "NaoGerarMensagemProtesto"})
            d.Define(QString::fromLatin1(p), true);
    if (opcaoOuConf(c, "OUT_DAD_CONF2", u"001.ICOB3=1"_s))
        d.Define(u"InstrucaoCobranca3"_s, u"1"_s);
    if (opcaoOuConf(c, "OUT_DAD_CONF2", u"001.ICOB3=2"_s))
        d.Define(u"InstrucaoCobranca3"_s, u"2"_s);
    if (c.k.i("DIAS_BAIXA_DEVOL") > 0)
        d.Define(u"ValorInstrucaoCobranca3"_s, QString::number(c.k.i("DIAS_BAIXA_DEVOL")));
    if (c.op.Tem(u"NaoGerarRegistroDetalhe3"_s))
        c.conta.Define(u"ArquivoRemessa.NaoGerarRegistroDetalhe3"_s, true);
    if (opcaoOuConf(c, "OUT_DAD_CONF2", u"FormaCadastramento=1"_s))
        d.AdicionaMeusDados(u"FormaCadastramento"_s, u"1"_s);
    if (c.chave.banco.trimmed() == u"748"_s && (conf2 == u"1"_s || conf2 == u"3"_s))
        d.AdicionaMeusDados(u"CodigoPracaSacado"_s, u"000000"_s);
    const bool convenioLider = opcaoOuConf(c, "OUT_DAD_CONF3", u"ACEITE=0.CodigoConvenioLider"_s);
    if (convenioLider)
        d.AdicionaMeusDados(u"CodigoConvenioLider"_s, c.k.s("CONTACORRENTE"));
    const QString vencto = db::toDate(l.v("DATAVENCIMENTO")).toString(u"dd/MM/yyyy"_s);
    if (c.op.Tem(u"DataInicioMulta"_s))
        d.AdicionaMeusDados(u"DataInicioMulta"_s, vencto);
    if (c.op.Tem(u"DataJurosMora"_s))
        d.AdicionaMeusDados(u"DataJurosMora"_s, vencto);
    if (c.op.Tem(u"TaxaMulta212216"_s))
        d.AdicionaMeusDados(u"TaxaMulta212216"_s, QString::number(c.k.d("VLR_MULTA")));
    if (convenioLider)
        d.Define(u"Aceite"_s, u"0"_s);
    if (c.op.Tem(u"NumeroParcelaCarnet"_s))
        d.Define(u"NumeroParcelaCarnet"_s, l.s("NUMPARCELA"));
}

// What every row adds to its document, and the instalment's stamp.
void preencheLinha(Corrida &c, DocumentoCobreBem &d, const Linha &l, qint64 numero,
                   const QDateTime &hoje)
{
    if (c.op.Tem(u"CIP130"_s))
        d.AdicionaMeusDados(u"CodigoUsoBanco"_s, u"CIP130"_s);
    if (c.op.Tem(u"NumeroControle"_s))
        d.Define(u"NumeroControle"_s, QString::number(numero));
    if (c.op.ComPrefixo(u"DataLimiteDesconto"_s)) {
        const int dias = c.op.NumeroApos(u"DataLimiteDesconto."_s).value_or(0);
        d.Define(u"DataLimiteDesconto"_s, hoje.date().addDays(dias).toString(u"dd/MM/yyyy"_s));
    }
    for (const char *n : {"InstrucaoCobranca1.", "InstrucaoCobranca2."})
        if (const auto resto = c.op.ComPrefixo(QString::fromLatin1(n)))
            d.Define(QString::fromLatin1(n).chopped(1), *resto);
    const QString prefixo = u"MeusDados.Remessa."_s;
    for (const QString &linha : c.op.TodasComPrefixo(prefixo)) {
        const QString resto = linha.mid(prefixo.size());
        const qsizetype ponto = resto.indexOf(u'.');
        d.AdicionaMeusDados(ponto < 0 ? resto : resto.left(ponto),
                            ponto < 0 ? QString() : resto.mid(ponto + 1));
    }
    c.db.write(u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = ? WHERE COD_EMP = ? AND TITULO = ? AND"
               " TIPO = ? AND PARCELA = ? AND COD_DIV = ? AND SERIE = ?"_s,
               {hoje, c.chave.empresa, l.v("NUMERODOCUMENTO"), l.s("TIPO"), l.v("NUMPARCELA"),
                l.v("COD_DIV"), l.s("SERIE")});
}

void preencheDocumentos(Corrida &c, const db::RowSet &rows)
{
    const QDateTime hoje = db::DataServidor(c.db);
    qint64 corrente = c.k.col.value(u"NOSSONUMERO"_s).toLongLong();
    QVariant anterior = -99999;
    DocumentoCobreBem *doc = nullptr;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const Linha l{&rows, r};
        qint64 numero = corrente;
        if (c.bancoEmite || l.v("BOLID") != anterior) {
            if (!c.bancoEmite) {
                numero = ObtemBolIdParcela(c.db, c.chave.empresa, l.v("NUMERODOCUMENTO").toInt(),
                                           l.s("TIPO"), l.v("NUMPARCELA").toInt(),
                                           l.v("COD_DIV").toInt(), l.s("SERIE"));
                // No boleto number (-1 without the instalment, 0 for a null one).
                if (numero <= 0) {
                    c.erros << l.s("NUMERODOCUMENTO");
                    continue;
                }
            }
            doc = &c.conta.AdicionaDocumento();
            preencheSacado(c, *doc, l, numero);
            preencheDesconto(c, *doc, l);
            preencheInstrucoes(c, *doc, l);
        } else if (!c.bancoEmite) {
            numero = l.v("BOLID").toLongLong();
        }
        if (!doc)
            continue;
        preencheLinha(c, *doc, l, numero, hoje);
        anterior = c.bancoEmite ? QVariant(-99999) : l.v("BOLID");
        if (c.bancoEmite)
            ++corrente;
    }
}

// The bank-issued boletos: one row each, linked to its instalment, the counter moving on.
void gravaBoletosDoBanco(Corrida &c, const db::RowSet &rows)
{
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const Linha l{&rows, r};
        try {
            const qint64 numero = collection::AlocaNossoNumero(c.db, c.chave.empresa,
                                                               c.chave.banco.trimmed(),
                                                               c.chave.carteira.trimmed());
            const QString cpfCnpj =
                l.s("CNPJSACADO").isEmpty() ? l.s("CPFSACADO") : l.s("CNPJSACADO");
            db::callRoutine(
                c.db, u"SP_ERP_INCCE_BOLETOCOBRANCA"_s,
                {{u"@PCOD_EMP"_s, c.chave.empresa}, {u"@PCOD_FIL"_s, c.chave.filial},
                 {u"@PCOD_BAN"_s, c.chave.banco.trimmed()},
                 {u"@PCOD_CAR"_s, c.chave.carteira.trimmed()},
                 {u"@PAGENCIA"_s, c.k.s("AGENCIA")}, {u"@PCONTACORRENTE"_s, c.k.s("CONTACORRENTE")},
                 {u"@PSEUNUMERO"_s, QString::number(numero)},
                 {u"@PNOSSONUMERO"_s, QString::number(numero)},
                 {u"@PDT_EMISSAO"_s, l.v("DATAPROCESSAMENTO")},
                 {u"@PDT_VENCTO"_s, l.v("DATAVENCIMENTO")}, {u"@PFLAG"_s, u"0"_s},
                 {u"@PCOD_CLI"_s, l.v("CODIGOCLIENTE")}, {u"@PCLI_CPFCNPJ"_s, cpfCnpj},
                 {u"@PCLI_RAZAOSOCIAL"_s, l.s("NOMESACADO")},
                 {u"@PCLI_ENDERECO"_s, l.s("ENDERECOSACADO")},
                 {u"@PCLI_BAIRRO"_s, l.s("BAIRROSACADO")}, {u"@PCLI_CEP"_s, l.s("CEPSACADO")},
                 {u"@PCLI_CIDADE"_s, l.s("CIDADESACADO")}, {u"@PCLI_UF"_s, l.s("ESTADOSACADO")},
                 {u"@PCLI_NUMERO"_s, l.s("NUMEROSACADO")},
                 {u"@PCLI_COMPLEMENTO"_s, l.s("COMPLEMENTOSACADO")},
                 {u"@PVLR_JUROSMORA"_s, l.v("VALORJUROSDIAATRASO")},
                 {u"@PTEXTO_INSTCAIXA"_s, l.v("INSTRUCOESCAIXA")},
                 {u"@PPRAZO_PROTESTO"_s, c.k.i("DIAS_PROTESTO")},
                 {u"@PVLR_MULTA"_s, l.v("VALORMULTAATRASO")},
                 {u"@PVLR_BOLETO"_s, l.v("VALORDOCUMENTO")},
                 {u"@PVR_ORIG_BOL"_s, l.v("VALORORIGINALBOLETO")},
                 {u"@PVR_CUSEMIBOL"_s, l.v("CUSTOEMISSAOBOLETO")},
                 {u"@PTEXTO_DEMONSTRATIVO"_s, QVariant()}});
            db::callRoutine(c.db, u"SP_ERP_ATUALIZABOLETOCR"_s,
                            {{u"@PCOD_EMP"_s, c.chave.empresa},
                             {u"@PTITULO"_s, l.v("NUMERODOCUMENTO")},
                             {u"@PTIPO"_s, l.s("TIPO")}, {u"@PPARCELA"_s, l.v("NUMPARCELA")},
                             {u"@PBOLID"_s, numero}, {u"@BOLDTVECT"_s, l.v("DATAVENCIMENTO")},
                             {u"@PCOD_FIL"_s, l.v("COD_DIV")}, {u"@PSERIE"_s, l.s("SERIE")},
                             {u"@PVR_CUSEMIBOL"_s, l.v("CUSTOEMISSAOBOLETO")}});
        } catch (const Error &e) {
            throw Error(u"Erro na inclusão do boleto ! "_s + e.message());
        }
    }
}

void gravaArquivo(Corrida &c, const QString &dirRemessa)
{
    const qint64 seq = c.k.col.value(u"SEQ_REMESSA"_s).toLongLong();
    c.conta.Define(u"ArquivoRemessa.Diretorio"_s, db::pastaDaTransacao(c.db, dirRemessa));
    c.conta.Define(u"ArquivoRemessa.Layout"_s, c.k.s("LAYOUT_ARQ_REM"));
    if (seq != 0) {
        // The number moves on with the file (even when some titles were left out of it).
        collection::AlocaSequenciaRemessa(c.db, c.chave.empresa, c.chave.banco.trimmed(),
                                          c.chave.carteira.trimmed());
        c.conta.Define(u"ArquivoRemessa.Sequencia"_s, seq);
    }
    struct Desconecta {
        ContaCobreBem &conta;
        ~Desconecta() { conta.Desconecta(); }
    } desconecta{c.conta};
    c.conta.GravaArquivoRemessa();
}

} // namespace

void registerRemessaRoutines()
{
    using P = db::RoutineParameter;
    const QList<P> chave{P{u"@PEMPRESA"_s, QMetaType::Int}, P{u"@PFILIAL"_s, QMetaType::QString},
                         P{u"@PBANCO"_s, QMetaType::QString},
                         P{u"@PCARTEIRA"_s, QMetaType::QString}};
    db::registerRoutine({u"SP_ERP_PARAMGERARQREMESSA"_s, chave, paramGerArqRemessa});
    db::registerRoutine({u"SP_ERP_PREPARAGERARQREMESSA"_s, chave, preparaGerArqRemessa});
}

TotaisRemessa ParamGerArqRemessa(db::Database &db, const ChaveRemessa &chave)
{
    const db::RowSet rows = chamaRotina(db, u"SP_ERP_PARAMGERARQREMESSA"_s, chave);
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

ResultadoRemessa GeraArquivoRemessa(db::Database &db, ContaCobreBem &conta,
                                    const ChaveRemessa &chave, const QString &dirRemessa,
                                    int usuario)
{
    // Bank files are guarded here too, not only by the menu.
    ExigeDireitoRemessa(db, chave.empresa, usuario);
    ResultadoRemessa out;
    db::Transaction tx(db);
    const Carteira k = leCarteira(db, chave);
    const OpcoesCarteira op = LeOpcoesCarteira(db, chave);
    const db::RowSet rows = chamaRotina(db, u"SP_ERP_PREPARAGERARQREMESSA"_s, chave);
    if (rows.isEmpty()) {
        out.semTitulos = true;
        return out;
    }
    Corrida c{db, conta, chave, k, op};
    c.bancoEmite = k.s("BANCO_EMI_BOL") == u"S"_s;
    c.dataEmissaoBoleto = db.scalar(u"SELECT DATA_EMISSAO_BOLETO FROM CR_PARAMETROS"_s).toInt();
    try {
        conectaConta(c);
        preencheDocumentos(c, rows);
    } catch (const Error &e) {
        conta.Desconecta();
        throw Error(u"Erro na geração do Arquivo de Remessa ! "_s + e.message());
    }
    gravaArquivo(c, dirRemessa);
    if (c.bancoEmite)
        gravaBoletosDoBanco(c, rows);
    tx.commit();
    out.erros = c.erros;
    return out;
}

QString MensagemFimRemessa(const ResultadoRemessa &r)
{
    if (!r.erros.isEmpty())
        return u"Atenção! Houve um Erro na Captura dos Títulos: "_s + r.erros.join(u", "_s) +
               u"."_s;
    return u"Arquivo de cobrança gerado com sucesso!"_s;
}

} // namespace tarvo::receivables
