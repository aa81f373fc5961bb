#include "taxbooks/integracao_contabil/fontes_integracao.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QHash>
#include <QSqlQuery>

#include <map>
#include <tuple>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

using T = QMetaType::Type;

// One settlement as the sources see it.
struct Liquidacao {
    QDate data;
    QDate emissao;
    QDate vencimento;
    QString tipo;
    QString serie;
    int titulo = 0;
    int parcela = 0;
    int pessoa = 0;
    QString nome;
    QString cnpj;
    QString documento;
    double valor = 0;
    double valorParcela = 0;
    double juros = 0;
    double desconto = 0;
    QString contaBanco;
    QString descricaoBanco;
    QString contaContrapartida;
    bool consumidorFinal = false;
    int codHistorico = 0;
    int contaResultado = 0;
};

struct Periodo {
    int empresa = 0;
    int filial = 0;
    QDate inicio;
    QDate fim;
};

QDateTime inicioDoDia(const QDate &d)
{
    return d.startOfDay();
}

// The company's cash accounts, looked up once per run by code.
class ContasCaixa {
public:
    ContasCaixa(db::Database &db, int empresa) : caixa_(db), empresa_(empresa) {}
    std::pair<QString, QString> conta(const QVariant &codigo)
    {
        const QString cod = codigo.isNull() ? QString() : codigo.toString().trimmed();
        if (cod.isEmpty())
            return {};
        const auto it = vistas_.constFind(cod);
        if (it != vistas_.constEnd())
            return *it;
        const auto c = caixa_.Conta(empresa_, cod);
        const std::pair<QString, QString> r =
            c ? std::pair{c->codCta.trimmed(), c->descricao.trimmed()}
              : std::pair<QString, QString>{};
        vistas_.insert(cod, r);
        return r;
    }

private:
    treasury::TdmCaixaeBancos caixa_;
    int empresa_;
    QHash<QString, std::pair<QString, QString>> vistas_;
};

// The company's Folhamatic standard history of each document type.
QHash<QString, int> historicosFolhamatic(db::Database &db, int empresa)
{
    QHash<QString, int> h;
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, COD_HIST FROM INT_FOLHAMATIC_COD_HIST"
                          " WHERE COD_EMP = ? ORDER BY COD_HIST"_s,
                          {empresa});
    while (q.next())
        if (!h.contains(q.value(0).toString().trimmed()))
            h.insert(q.value(0).toString().trimmed(), q.value(1).toInt());
    return h;
}

QList<Liquidacao> liquidacoesReceber(db::Database &db, const Periodo &p)
{
    QSqlQuery q = db.exec(
        u"SELECT P.TITULO, P.TIPO, P.SERIE, P.PARCELA, P.DT_PAGTO, P.DT_VECTO, P.VR_PAR,"
        " P.VR_PAGO, P.JUROS, P.DESCONTO, T.COD_CLI, T.CONTA, T.DATA, T.NF, C.RAZAO_SOCIAL, C.CNPJ"
        " FROM CR_PARCELAS P"
        " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
        " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
        " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.DT_PAGTO >= ? AND P.DT_PAGTO < ?"
        " AND P.VR_PAGO > 0 ORDER BY P.DT_PAGTO, P.TITULO, P.TIPO, P.SERIE, P.PARCELA"_s,
        {p.empresa, p.filial, inicioDoDia(p.inicio), inicioDoDia(p.fim.addDays(1))});
    ContasCaixa contas(db, p.empresa);
    const QHash<QString, int> historicos = historicosFolhamatic(db, p.empresa);
    QList<Liquidacao> r;
    while (q.next()) {
        Liquidacao l;
        l.titulo = q.value(0).toInt();
        l.tipo = q.value(1).toString().trimmed();
        l.serie = q.value(2).toString().trimmed();
        l.parcela = q.value(3).toInt();
        l.data = db::toDate(q.value(4));
        l.vencimento = db::toDate(q.value(5));
        l.valorParcela = ArredondaValor(q.value(6).toDouble(), 2);
        l.valor = ArredondaValor(q.value(7).toDouble(), 2);
        l.juros = ArredondaValor(q.value(8).toDouble(), 2);
        l.desconto = ArredondaValor(q.value(9).toDouble(), 2);
        l.pessoa = q.value(10).toInt();
        std::tie(l.contaBanco, l.descricaoBanco) = contas.conta(q.value(11));
        l.emissao = db::toDate(q.value(12));
        l.documento = q.value(13).isNull() ? QString::number(l.titulo) : q.value(13).toString();
        l.nome = q.value(14).toString().trimmed();
        l.cnpj = q.value(15).toString().trimmed();
        l.consumidorFinal = l.cnpj.size() != 14;
        l.contaContrapartida = QString::number(l.pessoa);
        l.codHistorico = historicos.value(l.tipo);
        r.append(l);
    }
    return r;
}

// Payables of suppliers (`despesas` false) or of expenses, without the interest and discount
// titles.
QList<Liquidacao> liquidacoesPagar(db::Database &db, const Periodo &p, bool despesas)
{
    QSqlQuery q =
        db.exec(u"SELECT P.COD_TITULO, P.TIPO, P.PARCELA, P.DT_PAGTO, P.DT_VENCTO, P.VR_PARCELA,"
                " P.VR_PAGO, P.JUROS, P.DESCONTOS, T.COD_FORN, T.FPG, T.DT_EMISSAO, T.DOC,"
                " F.RAZAO_SOCIAL, F.CNPJ, R.COD_REDUZIDO, T.SERIE"
                " FROM CP_PARCELAS P"
                " JOIN CP_TITULOS T ON T.COD_EMP = P.COD_EMPR AND T.COD_FORN = P.COD_FORN AND"
                " T.TITULO = P.COD_TITULO AND T.TIPO_TITULO = P.TIPO"
                " LEFT JOIN TFORNECEDOR F ON F.COD_EMP = T.COD_EMP AND F.COD_FORN = T.COD_FORN"
                " LEFT JOIN TS_CONTARESULTADO R ON R.COD_EMP = T.COD_EMP AND"
                " R.COD_REDUZIDO = T.CONTA_RESULTADO_RED"
                " WHERE P.COD_EMPR = ? AND T.COD_DIV = ? AND P.DT_PAGTO >= ? AND P.DT_PAGTO < ?"
                " AND P.VR_PAGO > 0 AND "_s +
                    (despesas ? u"T.FLAG = 'D' AND COALESCE(T.OBS, '') NOT LIKE ?"
                                " AND COALESCE(T.OBS, '') NOT LIKE ?"_s
                              : u"COALESCE(T.FLAG, '') <> 'D'"_s) +
                    u" ORDER BY P.DT_PAGTO, P.COD_FORN, P.COD_TITULO, P.TIPO, P.PARCELA"_s,
                despesas ? QVariantList{p.empresa, p.filial, inicioDoDia(p.inicio),
                                        inicioDoDia(p.fim.addDays(1)), u"REF. A JUROS %"_s,
                                        u"REF. A DESCONTO %"_s}
                         : QVariantList{p.empresa, p.filial, inicioDoDia(p.inicio),
                                        inicioDoDia(p.fim.addDays(1))});
    ContasCaixa contas(db, p.empresa);
    const QHash<QString, int> historicos = historicosFolhamatic(db, p.empresa);
    QList<Liquidacao> r;
    while (q.next()) {
        Liquidacao l;
        l.titulo = q.value(0).toInt();
        l.tipo = q.value(1).toString().trimmed();
        l.parcela = q.value(2).toInt();
        l.data = db::toDate(q.value(3));
        l.vencimento = db::toDate(q.value(4));
        l.valorParcela = ArredondaValor(q.value(5).toDouble(), 2);
        l.valor = ArredondaValor(q.value(6).toDouble(), 2);
        l.juros = ArredondaValor(q.value(7).toDouble(), 2);
        l.desconto = ArredondaValor(q.value(8).toDouble(), 2);
        l.pessoa = q.value(9).toInt();
        std::tie(l.contaBanco, l.descricaoBanco) = contas.conta(q.value(10));
        l.emissao = db::toDate(q.value(11));
        l.documento = q.value(12).isNull() ? QString::number(l.titulo) : q.value(12).toString();
        l.nome = q.value(13).toString().trimmed();
        l.cnpj = q.value(14).toString().trimmed();
        l.contaResultado = q.value(15).toInt();
        l.serie = q.value(16).toString().trimmed();
        l.contaContrapartida = despesas
                                   ? (q.value(15).isNull() ? QString() : q.value(15).toString())
                                   : QString::number(l.pessoa);
        l.codHistorico = historicos.value(l.tipo);
        r.append(l);
    }
    return r;
}

enum class OrigemJuros { Receber, PagarDespesas, PagarFornecedores };

// The interest and discount titles GeraTituloJurosDesconto booked, settled in the period.
// `entrada`: income (debits the bank).
struct JurosDesconto {
    Liquidacao l;
    bool entrada = false;
};

QList<JurosDesconto> jurosDescontos(db::Database &db, const Periodo &p, OrigemJuros origem)
{
    const bool receber = origem == OrigemJuros::Receber;
    const QString origemSql =
        receber ? u"(COALESCE(T.OBS, '') LIKE ? OR COALESCE(T.OBS, '') LIKE ?)"_s
                : u"(COALESCE(T.OBS, '') LIKE ? OR COALESCE(T.OBS, '') LIKE ?) AND "_s +
                      (origem == OrigemJuros::PagarDespesas ? u"S.FLAG = 'D'"_s
                                                            : u"COALESCE(S.FLAG, '') <> 'D'"_s);
    const QString juros = receber ? u"REF. A JUROS COBRADOS %"_s : u"REF. A JUROS PAGOS %"_s;
    const QString desconto =
        receber ? u"REF. A DESCONTO CONCEDIDO %"_s : u"REF. A DESCONTO OBTIDO %"_s;
    QSqlQuery q = db.exec(
        u"SELECT P.COD_TITULO, T.ESPECIE, T.SERIE, P.DT_PAGTO, P.VR_PAGO, T.DOC, T.OBS,"
        " R.COD_REDUZIDO, "_s +
            (receber ? u"CT.CONTA"_s : u"S.FPG"_s) +
            u" FROM CP_PARCELAS P"
            " JOIN CP_TITULOS T ON T.COD_EMP = P.COD_EMPR AND T.COD_FORN = P.COD_FORN AND"
            " T.TITULO = P.COD_TITULO AND T.TIPO_TITULO = P.TIPO"
            " LEFT JOIN TS_CONTARESULTADO R ON R.COD_EMP = T.COD_EMP AND"
            " R.COD_REDUZIDO = T.CONTA_RESULTADO_RED"_s +
            (receber ? u" LEFT JOIN CR_TITULO CT ON CT.COD_EMP = T.COD_EMP AND"
                       " CT.COD_DIV = T.COD_DIV AND CT.TITULO = T.DOC AND CT.TIPO = T.ESPECIE"
                       " AND CT.SERIE = T.SERIE"_s
                     : u" LEFT JOIN CP_TITULOS S ON S.COD_EMP = T.COD_EMP AND S.TITULO = T.DOC"
                       " AND S.TIPO_TITULO = T.ESPECIE"_s) +
            u" WHERE P.COD_EMPR = ? AND T.COD_DIV = ? AND P.DT_PAGTO >= ? AND P.DT_PAGTO < ?"
            " AND T.FLAG = 'D' AND T.SITUACAO = 'F' AND "_s +
            origemSql + u" ORDER BY P.DT_PAGTO, P.COD_TITULO"_s,
        {p.empresa, p.filial, inicioDoDia(p.inicio), inicioDoDia(p.fim.addDays(1)), juros,
         desconto});
    ContasCaixa contas(db, p.empresa);
    const QHash<QString, int> historicos = historicosFolhamatic(db, p.empresa);
    QList<JurosDesconto> r;
    while (q.next()) {
        JurosDesconto j;
        Liquidacao &l = j.l;
        l.titulo = q.value(0).toInt();
        l.tipo = q.value(1).toString().trimmed();
        l.serie = q.value(2).toString().trimmed();
        l.data = db::toDate(q.value(3));
        // booked negative when it is income
        l.valor = ArredondaValor(std::abs(q.value(4).toDouble()), 2);
        l.documento = q.value(5).toString();
        l.nome = q.value(6).toString().trimmed();
        l.contaResultado = q.value(7).toInt();
        l.contaContrapartida = q.value(7).isNull() ? QString() : q.value(7).toString();
        std::tie(l.contaBanco, l.descricaoBanco) = contas.conta(q.value(8));
        l.codHistorico = historicos.value(l.tipo);
        const QString obs = l.nome;
        j.entrada = obs.startsWith(u"REF. A JUROS COBRADOS"_s) ||
                    obs.startsWith(u"REF. A DESCONTO OBTIDO"_s);
        r.append(j);
    }
    return r;
}

QString historico(const QString &prefixo, const Liquidacao &l)
{
    QString h = prefixo + u' ' + QString::number(l.titulo);
    if (l.parcela > 0)
        h += u'/' + QString::number(l.parcela);
    if (!l.nome.isEmpty())
        h += u' ' + l.nome;
    return h;
}

QString semVazio(const QString &s)
{
    return s.isNull() ? u""_s : s;
}

} // namespace

namespace {

db::RowSet conjunto(const QString &colunas)
{
    db::RowSet r;
    r.columns = colunas.split(u',');
    return r;
}

// The simple-entry rows: receivables debit the bank, payables and expenses credit it.
// The document in the sources' seven-character column: a longer number is refused, as cut
// it would name another invoice in the accountant's books.
QString documento7(const Liquidacao &l)
{
    if (l.documento.trimmed().size() > 7)
        throw Error(u"O documento %1 do título %2 não cabe no campo DOCUMENTO (até 7 caracteres)."_s
                        .arg(l.documento.trimmed())
                        .arg(l.titulo));
    return l.documento.left(7);
}

db::RowSet simples(const QList<Liquidacao> &ls, bool receber, bool despesas)
{
    db::RowSet r = conjunto(
        receber ? u"TIPO,MODO_LANCTO,DATA_ESCRITURACAO,CONTA_DEBITO_COD_ACESSO,"
                  "CONTA_CREDITO_COD_ACESSO,CONTA_CREDITO_TERCEIRO,TITULO,SERIE,COD_CLI,HISTORICO,"
                  "DOCUMENTO,INDICADOR_CONC_DEB,INDICADOR_CONC_CRED,VALOR_LANCAMENTO"_s
        : despesas ? u"TIPO,MODO_LANCTO,DATA_ESCRITURACAO,CONTA_DEBITO_COD_ACESSO,"
                     "CONTA_CREDITO_COD_ACESSO,CONTA_CREDITO_TERCEIRO,HISTORICO,DOCUMENTO,"
                     "INDICADOR_CONC_DEB,INDICADOR_CONC_CRED,VALOR_LANCAMENTO"_s
                   : u"TIPO,MODO_LANCTO,DATA_ESCRITURACAO,CONTA_DEBITO_COD_ACESSO,"
                     "CONTA_CREDITO_COD_ACESSO,CONTA_CREDITO_TERCEIRO,TITULO,COD_FORN,HISTORICO,"
                     "DOCUMENTO,INDICADOR_CONC_DEB,INDICADOR_CONC_CRED,VALOR_LANCAMENTO"_s);
    for (const Liquidacao &l : ls) {
        const QString debito = (receber ? l.contaBanco : l.contaContrapartida).left(15);
        const QString credito = (receber ? l.contaContrapartida : l.contaBanco).left(15);
        QVariantList row{l.tipo.left(3), u"S"_s,  l.data.startOfDay(),
                         debito,         credito, despesas ? u""_s : l.cnpj.left(14)};
        if (receber)
            row << l.titulo << l.serie << l.pessoa;
        else if (!despesas)
            row << l.titulo << l.pessoa;
        row << historico(receber ? u"REC."_s : u"PAG."_s, l).left(30) << documento7(l)
            << u""_s << u""_s << l.valor;
        r.rows.append(row);
    }
    return r;
}

struct Grupo {
    QString tipo;
    QString descricao;
    int quantidade = 0;
    double valor = 0;
};

using Grupos = std::map<std::pair<QDate, QString>, Grupo>;

Grupos agrupa(const QList<Liquidacao> &ls)
{
    Grupos g;
    for (const Liquidacao &l : ls) {
        Grupo &grupo = g[{l.data, l.contaBanco}];
        if (grupo.quantidade == 0) {
            grupo.tipo = l.tipo;
            grupo.descricao = l.descricaoBanco;
        }
        ++grupo.quantidade;
        grupo.valor = ArredondaValor(grupo.valor + l.valor, 2);
    }
    return g;
}

QString origem(const QString &prefixo, const QDate &dia, const QString &forma)
{
    return prefixo + u' ' + dia.toString(u"dd/MM/yyyy"_s) +
           (forma.isEmpty() ? u""_s : u" - "_s + forma);
}

db::RowSet cabecalhosDobrada(const QList<Liquidacao> &ls, bool receber)
{
    db::RowSet r = conjunto(receber ? u"QTD_CONTAS,TIPO,MODO_LANCTO,DATA_ESCRITURACAO,"
                                      "CONTA_DEBITO_COD_ACESSO,FORMA_PAGTO,ORIGEM_LANC,"
                                      "VALOR_LANCAMENTO"_s
                                    : u"QTD_CONTAS,TIPO,MODO_LANCTO,DATA_ESCRITURACAO,"
                                      "CONTA_CREDITO_COD_ACESSO,ORIG_LANC,VALOR_LANCAMENTO,"
                                      "FORMA_PAGTO"_s);
    for (const auto &[chave, g] : agrupa(ls)) {
        const QString forma = semVazio(g.descricao.left(30));
        const QString texto =
            origem(receber ? u"RECEBIMENTOS"_s : u"PAGAMENTOS"_s, chave.first, forma);
        if (receber)
            r.rows.append({g.quantidade, g.tipo.left(3), u"D"_s, chave.first.startOfDay(),
                           chave.second.left(15), forma, texto.left(50), g.valor});
        else
            r.rows.append({g.quantidade, g.tipo.left(3), u"D"_s, chave.first.startOfDay(),
                           chave.second.left(15), texto.left(49), g.valor, forma});
    }
    return r;
}

QList<Liquidacao> doGrupo(const QList<Liquidacao> &ls, const QDate &dia, const QString &intctb)
{
    const QString conta = intctb.trimmed();
    QList<Liquidacao> r;
    for (const Liquidacao &l : ls)
        if (l.data == dia && l.contaBanco.left(15) == conta)
            r.append(l);
    return r;
}

db::RowSet detalhesDobrada(const QList<Liquidacao> &ls, bool receber, bool despesas)
{
    db::RowSet r = conjunto(
        receber ? u"TIPO,MODO_LANCTO,DATA_ESCRITURACAO,CNPJ,CONTA_CREDITO_COD_ACESSO,FORMA_PAGTO,"
                  "TITULO,PARCELA,ORIGEM_LANC,VALOR_LANCAMENTO"_s
        : despesas ? u"TIPO,CNPJ,DATA_ESCRITURACAO,CONTA_DEBITO_COD_ACESSO,ORIG_LANC,"
                     "VALOR_LANCAMENTO"_s
                   : u"TIPO,DATA_ESCRITURACAO,CNPJ,CONTA_DEBITO_COD_ACESSO,ORIG_LANC,"
                     "VALOR_LANCAMENTO"_s);
    for (const Liquidacao &l : ls) {
        const QString texto = historico(receber ? u"REC."_s : u"PAG."_s, l);
        if (receber)
            r.rows.append({l.tipo.left(3), u"D"_s, l.data.startOfDay(), l.cnpj.left(14),
                           l.contaContrapartida.left(15), semVazio(l.descricaoBanco.left(30)),
                           l.titulo, l.parcela, texto.left(96), l.valor});
        else if (despesas)
            // the expenses' CNPJ is a number: its digits, or none
            r.rows.append(
                {l.tipo.left(3), l.cnpj.isEmpty() ? QVariant() : QVariant(l.cnpj.toLongLong()),
                 l.data.startOfDay(), l.contaContrapartida.left(15), texto.left(86), l.valor});
        else
            r.rows.append({l.tipo.left(3), l.data.startOfDay(), l.cnpj.left(14),
                           l.contaContrapartida.left(15), texto.left(86), l.valor});
    }
    return r;
}

const QString kColunasFolhamatic =
    u"DATA_ESCRITURACAO,CONTA_DEBITO_COD_ACESSO,CONTA_CREDITO_COD_ACESSO,VALOR_LANCAMENTO,"
    "COD_CENTRO_CUSTO_DEBITO,VALOR_LANC_CENTRO_CUSTO_DEBITO,COD_CENTRO_CUSTO_CREDITO,"
    "VALOR_LANC_CENTRO_CUSTO_CREDITO,COMPLEMENTO_HISTORICO,TIPO_MOVIMENTO,NOME_DIGITADOR,"
    "TIPO_LANC,COD_PARTICIPANTE,NUMERO_ARQUIVAMENTO,COD_HISTORICO"_s;

void linhaFolhamatic(db::RowSet &r, const Liquidacao &l, const QString &debito,
                     const QString &credito, const QString &texto, bool comTipoDoc)
{
    QVariantList row{l.data.startOfDay(),
                     debito.left(15),
                     credito.left(15),
                     l.valor,
                     u""_s,
                     u""_s,
                     u""_s,
                     u""_s,
                     texto,
                     u""_s,
                     u""_s,
                     u""_s,
                     u""_s,
                     u""_s,
                     l.codHistorico};
    if (comTipoDoc)
        row << l.tipo.left(4) << l.contaResultado << l.nome;
    r.rows.append(row);
}

db::RowSet folhamatic(const QList<Liquidacao> &ls, bool receber, bool comTipoDoc)
{
    db::RowSet r = conjunto(kColunasFolhamatic +
                            (comTipoDoc ? u",TIPODOC,CONTA_RESULTADO_RED,DESCRICAO"_s : u""_s));
    for (const Liquidacao &l : ls) {
        const QString texto = historico(receber ? u"REC."_s : u"PAG."_s, l).left(143);
        if (receber)
            linhaFolhamatic(r, l, l.contaBanco, l.contaContrapartida, texto, comTipoDoc);
        else
            linhaFolhamatic(r, l, l.contaContrapartida, l.contaBanco, texto, comTipoDoc);
    }
    return r;
}

db::RowSet folhamaticJuros(const QList<JurosDesconto> &js)
{
    db::RowSet r = conjunto(kColunasFolhamatic + u",TIPODOC,CONTA_RESULTADO_RED,DESCRICAO"_s);
    for (const JurosDesconto &j : js) {
        const Liquidacao &l = j.l;
        if (j.entrada)
            linhaFolhamatic(r, l, l.contaBanco, l.contaContrapartida, l.nome.left(143), true);
        else
            linhaFolhamatic(r, l, l.contaContrapartida, l.contaBanco, l.nome.left(143), true);
    }
    return r;
}

QString cnpjFilial(db::Database &db, const Periodo &p)
{
    return db
        .scalar(u"SELECT CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {p.empresa, p.filial})
        .toString()
        .trimmed();
}

db::RowSet cucaFresca(db::Database &db, const Periodo &p, const QList<Liquidacao> &ls, bool receber,
                      bool despesas)
{
    db::RowSet r =
        conjunto(u"CNPJ_FIL,OPERACAO,DT_DOC,TIPO,SERIE,SUB_SERIE,COD_TITULO,NUM_FINAL_DOC,"_s +
                 (despesas ? u"CNPJ_DES"_s : u"CNPJ_CLI"_s) +
                 u",NUM_TITULO_PARCELA,DT_VECTO,VALOR_A_BAIXAR,NUM_CONTA_PAGAMENTO,CENTRO_CUSTO,"
                 "HISTORICO_CC,NUM_CHEQ,DATA_PAGTO,VALOR_BAIXADO,JUROS,DESCONTO,CORRECAO_MONETARIA,"
                 "DESPESAS_RECEITAS,BASE_RETENCAO,IRRF,PIS,COFINS,CSLL,COD_RECEITA"_s);
    const QString filial = cnpjFilial(db, p);
    for (const Liquidacao &l : ls)
        r.rows.append({filial,
                       receber ? u"R"_s : u"P"_s,
                       l.emissao.isValid() ? QVariant(l.emissao.startOfDay()) : QVariant(),
                       l.tipo,
                       l.serie,
                       u""_s,
                       l.titulo,
                       l.documento,
                       l.cnpj,
                       QString::number(l.titulo) + u'/' + QString::number(l.parcela),
                       l.vencimento.isValid() ? QVariant(l.vencimento.startOfDay()) : QVariant(),
                       l.valorParcela,
                       l.contaBanco,
                       u""_s,
                       u""_s,
                       u""_s,
                       l.data.startOfDay(),
                       l.valor,
                       l.juros,
                       l.desconto,
                       u""_s,
                       u""_s,
                       u""_s,
                       u""_s,
                       u""_s,
                       u""_s,
                       u""_s,
                       u""_s});
    return r;
}

db::RowSet contimatic(const QList<Liquidacao> &ls, bool receber)
{
    db::RowSet r = conjunto(u"TITULO,DATA_ESCRITURACAO,CONTA_DEBITO,CONTA_CREDITO,"
                            "COD_HIST_PADRAO,HISTORICO_PADRAO,DOCUMENTO,VALOR_LANCAMENTO,"
                            "TIPO_FAV,FAVORECIDO"_s);
    for (const Liquidacao &l : ls) {
        const QString debito = receber ? l.contaBanco : l.contaContrapartida;
        const QString credito = receber ? l.contaContrapartida : l.contaBanco;
        r.rows.append({l.titulo, l.data.startOfDay(), debito.left(15), credito.left(15),
                       l.codHistorico, historico(receber ? u"REC."_s : u"PAG."_s, l).left(250),
                       documento7(l), l.valor, receber ? u"C"_s : u"F"_s, l.pessoa});
    }
    return r;
}

QList<Liquidacao> pagarTudo(db::Database &db, const Periodo &p)
{
    QList<Liquidacao> ls = liquidacoesPagar(db, p, false);
    ls += liquidacoesPagar(db, p, true);
    return ls;
}

QList<Liquidacao> receberDe(db::Database &db, const Periodo &p, bool consumidorFinal)
{
    QList<Liquidacao> r;
    for (const Liquidacao &l : liquidacoesReceber(db, p))
        if (l.consumidorFinal == consumidorFinal)
            r.append(l);
    return r;
}

} // namespace

db::RowSet SP_ERP_INTEGRACAO_CONTABIL(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                      const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return simples(liquidacoesReceber(db, p), true, false);
}

db::RowSet SP_ERP_INTEGRACAO_CONTABIL_CP(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                         const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return simples(liquidacoesPagar(db, p, false), false, false);
}

db::RowSet SP_ERP_INTEGRACAO_CONTABIL_CP_DESP(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return simples(liquidacoesPagar(db, p, true), false, true);
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CR_LC1_DET(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                  const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return cabecalhosDobrada(liquidacoesReceber(db, p), true);
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN_LC1_DET(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                       const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return cabecalhosDobrada(liquidacoesPagar(db, p, false), false);
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP_LC1_DET(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                       const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return cabecalhosDobrada(liquidacoesPagar(db, p, true), false);
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CR(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                          const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return folhamatic(receberDe(db, p, false), true, false);
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CR_CF(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                             const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return folhamatic(receberDe(db, p, true), true, false);
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CR_JUROSDESCONTOS(db::Database &db, int PCOD_EMP,
                                                         int PCOD_DIV, const QDate &PDT_INI,
                                                         const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return folhamaticJuros(jurosDescontos(db, p, OrigemJuros::Receber));
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                               const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return folhamatic(liquidacoesPagar(db, p, true), false, true);
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                               const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return folhamatic(liquidacoesPagar(db, p, false), false, true);
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP_JUROSDESCONTOS(db::Database &db, int PCOD_EMP,
                                                              int PCOD_DIV, const QDate &PDT_INI,
                                                              const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return folhamaticJuros(jurosDescontos(db, p, OrigemJuros::PagarDespesas));
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN_JUROSDESCONTOS(db::Database &db, int PCOD_EMP,
                                                              int PCOD_DIV, const QDate &PDT_INI,
                                                              const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return folhamaticJuros(jurosDescontos(db, p, OrigemJuros::PagarFornecedores));
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CUCAFRESCA_CR(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                     const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return cucaFresca(db, p, liquidacoesReceber(db, p), true, false);
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CUCAFRESCA_FORCP(db::Database &db, int PCOD_EMP,
                                                        int PCOD_DIV, const QDate &PDT_INI,
                                                        const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return cucaFresca(db, p, liquidacoesPagar(db, p, false), false, false);
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CUCAFRESCA_DESCP(db::Database &db, int PCOD_EMP,
                                                        int PCOD_DIV, const QDate &PDT_INI,
                                                        const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return cucaFresca(db, p, liquidacoesPagar(db, p, true), false, true);
}

db::RowSet SP_ERP_INTEGRACAO_CONTIMATIC_CR(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                           const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return contimatic(liquidacoesReceber(db, p), true);
}

db::RowSet SP_ERP_INTEGRACAO_CONTIMATIC_CP(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                           const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const Periodo p{PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM};
    return contimatic(pagarTudo(db, p), false);
}

// The details take the header's day: the period is that day alone.
db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CR_LC2(db::Database &db,
                                              const IntegracaoContabilDetalhe_Args &args)
{
    const Periodo p{args.PCOD_EMP, args.PCOD_DIV, args.PDT_PAGTO, args.PDT_PAGTO};
    return detalhesDobrada(doGrupo(liquidacoesReceber(db, p), args.PDT_PAGTO, args.PCOD_INTCTB),
                           true, false);
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN_LC2(db::Database &db,
                                                   const IntegracaoContabilDetalhe_Args &args)
{
    const Periodo p{args.PCOD_EMP, args.PCOD_DIV, args.PDT_PAGTO, args.PDT_PAGTO};
    return detalhesDobrada(
        doGrupo(liquidacoesPagar(db, p, false), args.PDT_PAGTO, args.PCOD_INTCTB), false, false);
}

db::RowSet PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP_LC2(db::Database &db,
                                                   const IntegracaoContabilDetalhe_Args &args)
{
    const Periodo p{args.PCOD_EMP, args.PCOD_DIV, args.PDT_PAGTO, args.PDT_PAGTO};
    return detalhesDobrada(doGrupo(liquidacoesPagar(db, p, true), args.PDT_PAGTO, args.PCOD_INTCTB),
                           false, true);
}

db::RowSet PRC_ERP_EXPORTA_ARQ_TXT(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_GERACAO,
                                   int PCOD_USUARIO)
{
    QSqlQuery q = db.exec(u"SELECT COD_EMP, COD_FILIAL, COD_GERACAO, COD_USUARIO, ARQUIVO"
                          " FROM LOG_INTCONT_FOLHAMATIC_ARQ WHERE COD_EMP = ? AND COD_FILIAL = ?"
                          " AND COD_GERACAO = ? AND COD_USUARIO = ?"_s,
                          {PCOD_EMP, PCOD_FIL, PCOD_GERACAO, PCOD_USUARIO});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::taxbooks
