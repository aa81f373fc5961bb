#include "logistics/regras/analise_logistica_dados.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/statistics.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <tuple>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString situacaoRomaneio(const QString &codigo)
{
    static const QStringList textos{u"ABERTO"_s, u"EM ANDAMENTO"_s, u"FECHADO E CONFERIDO"_s,
                                    u"BAIXADO EM LOTE"_s};
    bool ok = false;
    const int i = codigo.trimmed().toInt(&ok);
    return ok && i >= 0 && i < textos.size() ? textos.at(i) : codigo.trimmed();
}

QVariant situacaoMDFe(const QVariant &codigo)
{
    static const QStringList textos{
        u"NÃO GERADO"_s,          u"A GERAR"_s,           u"PENDENTE"_s,
        u"XML GERADO"_s,          u"ASSINADO E ENVIADO"_s, u"EM PROCESSAMENTO NA SEFAZ"_s,
        u"AUTORIZADO"_s,          u"A ENCERRAR"_s,        u"ENCERRADO"_s,
        u"ENCERRAMENTO REJEITADO"_s, u"REJEITADO PELA SEFAZ"_s, u"CANCELADO"_s};
    if (codigo.isNull())
        return QVariant();
    const int i = codigo.toInt();
    return i >= 0 && i < textos.size() ? QVariant(textos.at(i)) : QVariant(QString::number(i));
}

// The raw values of one result row, gathered from the load, its document, the document's line
// and their registers, in this order (linha() reads them by position).
enum Bruta {
    RomId = 0, Data, Situacao, Ajudante, Conferente, DtIncAlt, DtHrAverbacao, DatHorChg, DatHorSai,
    Itinerario, KmIni, KmFim, ObsSai, PesBru, PesLiq, Placa, QtdEnt, UsuaIncAlt, UsuarioAverbacao,
    Modelo, Usuario, CapacKg, MdfeEncerramento, MdfeProtocolo, MdfeNum, MdfeSerie, MdfeSituacao,
    MdfeUsuarioEncerramento, MdfeUsuarioRegistro,
    Atividade, Bairro, Cep, Classificacao, Cidade, Cnpj, CodLote, Complemento, CondPagto, CodPed,
    Endereco, Nf, NomeFantasia, Numero, RazaoSocial, Seq, TipoDocto, Uf, Vendedor,
    Qtd, CustoUnitario, VrTotal, CodProduto, Unidade, CodOcorrencia, Filial, Serie, Brutas
};

// The document a raw row is a line of, kept to tell when the next row is of another one: a
// document's lines come one after another, and what they take from it is looked up once.
class UltimoDocumento {
public:
    // Whether `b` is a line of another document than the last row asked about.
    bool mudou(const QVariantList &b)
    {
        if (!vazio_ && b[Filial] == filial_ && b[CodPed] == numero_ && b[TipoDocto] == tipo_ &&
            b[Serie] == serie_)
            return false;
        vazio_ = false;
        filial_ = b[Filial];
        numero_ = b[CodPed];
        tipo_ = b[TipoDocto];
        serie_ = b[Serie];
        return true;
    }

private:
    bool vazio_ = true;
    QVariant filial_, numero_, tipo_, serie_;
};

QVariant aparado(const QVariant &v)
{
    return v.isNull() ? v : QVariant(v.toString().trimmed());
}

double percentual(double peso, double capacidade)
{
    return capacidade > 0 ? peso * 100.0 / capacidade : 0.0;
}

// The product code of a line's text: only a text the number writes back unchanged is a code.
std::optional<int> codigoProduto(const QVariant &texto)
{
    const QString t = texto.toString().trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && QString::number(n) == t ? std::optional<int>(n) : std::nullopt;
}

struct Produto {
    QVariant classe, codAux, codBarras, fabricante, fatorUn, peUnid, descricao, unid;
    double vrCompra = 0;
};

// A document's receivable: the sum of its title's instalments and how much of it is paid.
struct Titulo {
    double valor = 0;
    int parcelas = 0, pagas = 0;
    QString situacao() const
    {
        return pagas == 0 ? u"EM ABERTO"_s : pagas < parcelas ? u"PARCIAL"_s : u"QUITADO"_s;
    }
};

QString chaveTitulo(const QVariant &filial, const QVariant &documento, const QVariant &tipo,
                    const QVariant &serie)
{
    return QString::number(filial.toInt()) + u'|' + QString::number(documento.toInt()) + u'|' +
           tipo.toString().trimmed() + u'|' + serie.toString().trimmed();
}

// Where the rows of a set of codes are read: the leading key columns ("COD_EMP", and
// "COD_DIV" where a branch's), their values, the code's column and the alias' prefix ("D.").
struct Chaves {
    QStringList colunas;
    QVariantList valores;
    QString codigo;
    QString prefixo;
};

Chaves daEmpresa(int company, const QString &codigo, const QString &prefixo = QString())
{
    return {{u"COD_EMP"_s}, {company}, codigo, prefixo};
}

// Runs `sql` once per slice of the codes, "%1" standing for the slice's rows named by their
// whole keys (db::companyKeys: a database never analysed reads a company's rows for a list of
// codes beside it); `depois` are the values of the marks after it.
template <typename F>
void porLotes(db::Database &db, const QString &sql, const Chaves &k, const QList<int> &chaves,
              F &&linha, const QVariantList &depois = {})
{
    db::forEachCompanyKeySlice(
        db, k.colunas, k.valores, k.codigo, chaves,
        [&](const db::CompanyKeys &c) {
            QSqlQuery q = db.exec(sql.arg(c.condition), c.values + depois);
            while (q.next())
                linha(q);
        },
        k.prefixo);
}

QList<int> distintos(QList<int> v)
{
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

constexpr int kSaltoNaFaixa = 100;

// Runs `sql` once per run of the codes whose gaps are at most kSaltoNaFaixa, "%1" standing for
// the run's range of the code's column under the leading keys, and calls `linha` for the rows
// whose code (the row's column `posicao`) is one of them. The documents of a period are
// numbered as they were written and make one run or a few. Without statistics PostgreSQL takes
// a table of a few thousand pages for about as many rows, and a list of some hundred keys for
// dearer than reading it whole, once for each slice of the list; a range of the key's column
// it reads through the key.
template <typename F>
void porFaixas(db::Database &db, const QString &sql, const Chaves &k, const QList<int> &codigos,
               int posicao, F &&linha, const QVariantList &depois = {})
{
    const QList<int> unicos = distintos(codigos);
    const QSet<int> pedidos(unicos.begin(), unicos.end());
    QString condicao;
    for (const QString &c : k.colunas)
        condicao += k.prefixo + c + u" = ? AND "_s;
    condicao += k.prefixo + k.codigo + u" >= ? AND "_s + k.prefixo + k.codigo + u" <= ?"_s;
    for (qsizetype de = 0; de < unicos.size();) {
        qsizetype ate = de;
        while (ate + 1 < unicos.size() && unicos.at(ate + 1) - unicos.at(ate) <= kSaltoNaFaixa)
            ++ate;
        QSqlQuery q = db.exec(sql.arg(condicao),
                              k.valores + QVariantList{unicos.at(de), unicos.at(ate)} + depois);
        while (q.next())
            if (pedidos.contains(q.value(posicao).toInt()))
                linha(q);
        de = ate + 1;
    }
}

// What the documents' rows name beyond their loads, read by key in sets of codes: the products,
// the occurrences and the titles' instalments.
struct TabelasDosDocumentos {
    QHash<int, Produto> produtos;
    QHash<int, QString> ocorrencias;
    QHash<QString, Titulo> titulos;
};

TabelasDosDocumentos leTabelasDosDocumentos(db::Database &db, int company,
                                            const QList<QVariantList> &brutas)
{
    QList<int> produtos, ocorrencias, cargas;
    for (const QVariantList &b : brutas) {
        if (const std::optional<int> p = codigoProduto(b[CodProduto]))
            produtos << *p;
        if (!b[CodOcorrencia].isNull())
            ocorrencias << b[CodOcorrencia].toInt();
        cargas << b[RomId].toInt();
    }
    TabelasDosDocumentos t;
    porLotes(db,
             u"SELECT COD_PROD, CLASSE, COD_AUX, PROCODBAR, FABRICANTE, FATORUN, PE_UNID,"
             " DESCRICAO, UNID, VR_COMPRA FROM CE_PRODUTOS WHERE %1"_s,
             daEmpresa(company, u"COD_PROD"_s), distintos(produtos), [&t](const QSqlQuery &q) {
                 t.produtos.insert(q.value(0).toInt(),
                                   {aparado(q.value(1)), aparado(q.value(2)), aparado(q.value(3)),
                                    aparado(q.value(4)), aparado(q.value(5)), aparado(q.value(6)),
                                    aparado(q.value(7)), aparado(q.value(8)),
                                    q.value(9).toDouble()});
             });
    porLotes(db,
             u"SELECT COD_ORM, DESCRICAO FROM LG_OCORRENCIAROMANEIO WHERE %1"_s,
             daEmpresa(company, u"COD_ORM"_s), distintos(ocorrencias), [&t](const QSqlQuery &q) {
                 t.ocorrencias.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
             });
    // From the loads' documents to their titles' instalments by the instalments' whole key.
    // By load, so that only the loads asked for count: a document carried by two of them
    // counts its instalments twice, as one sum over the loads' documents does.
    QHash<QString, std::pair<double, Titulo>> somas;
    porFaixas(db,
              u"SELECT D.ROMID, D.COD_FIL, D.COD_PED, D.TIPO_DOCTO, D.SERIE, SUM(P.VR_PAR),"
              " COUNT(*), COUNT(P.DT_PAGTO) FROM LG_ROMANEIO_ITENS D JOIN CR_PARCELAS P"
              " ON P.COD_EMP = D.COD_EMP AND P.COD_DIV = D.COD_FIL AND P.TITULO = D.COD_PED"
              " AND P.TIPO = D.TIPO_DOCTO AND P.SERIE = D.SERIE"
              " WHERE %1 AND D.TIPO_DOCTO IN ('PD', 'NF')"
              " GROUP BY D.ROMID, D.COD_FIL, D.COD_PED, D.TIPO_DOCTO, D.SERIE"_s,
              daEmpresa(company, u"ROMID"_s, u"D."_s), cargas, 0, [&somas](const QSqlQuery &q) {
                  auto &[valor, titulo] =
                      somas[chaveTitulo(q.value(1), q.value(2), q.value(3), q.value(4))];
                  valor += q.value(5).toDouble();
                  titulo.parcelas += q.value(6).toInt();
                  titulo.pagas += q.value(7).toInt();
              });
    for (auto s = somas.cbegin(); s != somas.cend(); ++s) {
        Titulo titulo = s.value().second;
        titulo.valor = ArredondaValor(s.value().first, 2);
        t.titulos.insert(s.key(), titulo);
    }
    return t;
}

// What a row takes from its load and the load's MDF-e, in the grid's field order: the same for
// every line of the load, so worked out once per load.
struct PartesDaCarga {
    QVariantList mdfe;
    QVariantList romaneio;
};

PartesDaCarga partesDaCarga(const QVariantList &b)
{
    auto v = [&b](int i) -> const QVariant & { return b.at(i); };
    const double pesoBruto = v(13).toDouble();
    const double pesoLiquido = v(14).toDouble();
    const double capacidade = v(21).toDouble();
    const int km =
        v(10).isNull() || v(11).isNull() ? 0 : std::max(0, v(11).toInt() - v(10).toInt());
    const QDateTime data = db::toDateTime(v(1));
    auto dataHora = [&v](int i) {
        return v(i).isNull() ? QVariant() : QVariant(db::toDateTime(v(i)));
    };
    return {{dataHora(22), dataHora(23), v(24), aparado(v(25)), situacaoMDFe(v(26)), aparado(v(27)),
             aparado(v(28))},
            {aparado(v(3)),
             capacidade,
             aparado(v(4)),
             data,
             dataHora(5),
             dataHora(6),
             dataHora(7),
             dataHora(8),
             aparado(v(9)),
             v(10),
             v(11),
             km,
             data.isValid() ? QVariant(data.toString(u"MM/yyyy"_s)) : QVariant(),
             aparado(v(12)),
             percentual(pesoBruto, capacidade),
             percentual(pesoLiquido, capacidade),
             ArredondaValor(pesoBruto, 2),
             ArredondaValor(pesoLiquido, 2),
             aparado(v(15)),
             v(16),
             v(0),
             situacaoRomaneio(v(2).toString()),
             aparado(v(17)),
             aparado(v(18)),
             aparado(v(19)),
             aparado(v(20))}};
}

// One result row, in the grid's field order, from the raw values, its load's part, what the
// documents name and its document's title (none when null).
QVariantList linha(const QVariantList &b, const PartesDaCarga &carga, const TabelasDosDocumentos &t,
                   const Titulo *titulo)
{
    auto v = [&b](int i) -> const QVariant & { return b.at(i); };
    const std::optional<int> cod = codigoProduto(v(CodProduto));
    static const Produto semProduto;
    const auto achado = cod ? t.produtos.constFind(*cod) : t.produtos.cend();
    const Produto &p = achado != t.produtos.cend() ? *achado : semProduto;
    const double qtd = v(Qtd).toDouble();
    const double unitario = v(CustoUnitario).isNull() ? p.vrCompra : v(CustoUnitario).toDouble();
    const double custo = ArredondaValor(qtd * unitario, 5);
    const double venda = ArredondaValor(v(VrTotal).toDouble(), 7);
    const QVariant ocorrencia = v(CodOcorrencia).isNull()
                                    ? QVariant()
                                    : QVariant(t.ocorrencias.value(v(CodOcorrencia).toInt()));
    const bool temTitulo = titulo != nullptr;
    QVariantList out{// ENTREGA
                     aparado(v(29)),
                     aparado(v(30)),
                     aparado(v(31)),
                     aparado(v(32)),
                     aparado(v(33)),
                     aparado(v(34)),
                     v(35),
                     aparado(v(36)),
                     aparado(v(37)),
                     v(38),
                     aparado(v(39)),
                     ArredondaValor(venda - custo, 5),
                     v(40),
                     aparado(v(41)),
                     aparado(v(42)),
                     ocorrencia,
                     aparado(v(43)),
                     v(44),
                     temTitulo ? QVariant(titulo->situacao()) : QVariant(),
                     aparado(v(45)),
                     aparado(v(46)),
                     temTitulo ? QVariant(titulo->valor) : QVariant(),
                     aparado(v(47)),
                     custo,
                     venda};
    out.reserve(out.size() + carga.mdfe.size() + 9 + carga.romaneio.size());
    out += carga.mdfe;
    // PRO
    out << p.classe << p.codAux << aparado(v(CodProduto)) << p.codBarras << p.fabricante
        << p.fatorUn << p.peUnid << p.descricao
        << (v(Unidade).isNull() ? p.unid : aparado(v(Unidade)));
    out += carga.romaneio;
    return out;
}

QVariant situacao(const QString &v)
{
    return v.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                 : QVariant(v.trimmed());
}

// A row's values. `colunas` is the statement's count of columns, taken from the first row: the
// record is built anew at each call, which PostgreSQL's driver does field by field.
QVariantList valores(const QSqlQuery &q, int &colunas)
{
    if (colunas < 0)
        colunas = q.record().count();
    QVariantList linha;
    linha.reserve(colunas);
    for (int i = 0; i < colunas; ++i)
        linha << q.value(i);
    return linha;
}

// Runs `sql` as porLotes does and gives back every row's values.
QList<QVariantList> lePorChaves(db::Database &db, const QString &sql, const Chaves &k,
                                const QList<int> &chaves, const QVariantList &depois = {})
{
    QList<QVariantList> out;
    porLotes(
        db, sql, k, distintos(chaves),
        [&out, colunas = -1](const QSqlQuery &q) mutable { out << valores(q, colunas); },
        depois);
    return out;
}

// Runs `sql` as porFaixas does and gives back every row's values.
QList<QVariantList> lePorFaixas(db::Database &db, const QString &sql, const Chaves &k,
                                const QList<int> &chaves, int posicao,
                                const QVariantList &depois = {})
{
    QList<QVariantList> out;
    porFaixas(
        db, sql, k, chaves, posicao,
        [&out, colunas = -1](const QSqlQuery &q) mutable { out << valores(q, colunas); },
        depois);
    return out;
}

// The first column's code to the row.
QHash<int, QVariantList> porCodigo(const QList<QVariantList> &linhas)
{
    QHash<int, QVariantList> out;
    for (const QVariantList &l : linhas)
        out.insert(l.first().toInt(), l);
    return out;
}

// A register's description by code (`tabela` and its columns are fixed names of the callers).
QHash<int, QVariant> descricoes(db::Database &db, int company, const QString &tabela,
                                const QString &codigo, const QString &descricao,
                                const QList<int> &chaves)
{
    // Small registers, some keyed by text: a plain list, its codes taken for the column's type.
    QHash<int, QVariant> out;
    db::forEachSlice(distintos(chaves), [&](const QString &marcas, const QVariantList &codigos) {
        QSqlQuery q = db.exec(u"SELECT "_s + codigo + u", "_s + descricao + u" FROM "_s + tabela +
                                  u" WHERE COD_EMP = ? AND "_s + codigo + u" IN ("_s + marcas +
                                  u")"_s,
                              QVariantList{company} + codigos);
        while (q.next())
            out.insert(q.value(0).toInt(), q.value(1));
    });
    return out;
}

QString marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << u"?"_s;
    return u"("_s + m.join(u',') + u")"_s;
}

QList<int> codigos(const QList<QVariantList> &linhas, int coluna)
{
    QList<int> out;
    for (const QVariantList &l : linhas)
        if (!l.value(coluna).isNull())
            out << l.value(coluna).toInt();
    return out;
}

struct FiltroConsulta {
    int company = 0, filial = 0;
    QDateTime inicio, fimExclusivo;
    QVariantList situacoes;
};

// The loads of the period and situations, each with its itinerary and vehicle, in the raw
// positions RomId … MdfeUsuarioRegistro.
QList<QVariantList> cargasDoPeriodo(db::Database &db, const FiltroConsulta &f)
{
    QSqlQuery q = db.exec(
        u"SELECT ROMID, DATA, SITUACAO, AJUDANTE, CONFERENTE, DT_INCALT, DT_HR_AVERBACAO,"
        " DATHORCHG, DATHORSAI, ITNCOD, KMINI, KMFIM, OBSSAI, PESBRU, PESLIQ, COD_VEI, QTDENT,"
        " USUA_INCALT, USUARIO_AVERBACAO, USUARIO, MDFE_DATA_ENCERRAMENTO, MDFE_DATA_PROTOCOLO,"
        " MDFE_NUM, MDFE_SERIE, MDFE_SITUACAO, MDFE_USUARIO_ENCERRAMENTO, MDFE_USUARIO_REGISTRO"
        " FROM LG_ROMANEIO WHERE COD_EMP = ? AND DATA >= ? AND DATA < ?"
        " AND SITUACAO IN (?, ?, ?, ?)"_s,
        QVariantList{f.company, f.inicio, f.fimExclusivo} + f.situacoes);
    QList<QVariantList> lidas;
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < 27; ++i)
            l << q.value(i);
        lidas << l;
    }
    const QHash<int, QVariant> itinerarios = descricoes(
        db, f.company, u"LG_ITINERARIO"_s, u"ITNCOD"_s, u"ITNDES"_s, codigos(lidas, 9));
    const QHash<int, QVariantList> veiculos = porCodigo(
        lePorChaves(db,
                    u"SELECT COD_VEI, PLACA, MODELO, CAPAC_KG FROM LG_VEICULO WHERE %1"_s,
                    daEmpresa(f.company, u"COD_VEI"_s), codigos(lidas, 15)));
    QList<QVariantList> out;
    for (const QVariantList &l : std::as_const(lidas)) {
        const QVariantList v = l[15].isNull() ? QVariantList() : veiculos.value(l[15].toInt());
        QVariantList b(Brutas);
        for (int i = 0; i <= 8; ++i)
            b[i] = l[i];
        b[Itinerario] = l[9].isNull() ? QVariant() : itinerarios.value(l[9].toInt());
        b[KmIni] = l[10];
        b[KmFim] = l[11];
        b[ObsSai] = l[12];
        b[PesBru] = l[13];
        b[PesLiq] = l[14];
        b[Placa] = v.value(1);
        b[QtdEnt] = l[16];
        b[UsuaIncAlt] = l[17];
        b[UsuarioAverbacao] = l[18];
        b[Modelo] = v.value(2);
        b[Usuario] = l[19];
        b[CapacKg] = v.value(3);
        for (int i = 0; i < 7; ++i)
            b[MdfeEncerramento + i] = l[20 + i];
        out << b;
    }
    return out;
}

// One document of a load: its header values (customer, batch, payment term, seller, invoice)
// and its lines (quantity, unit cost, total, product, unit), read in sets of numbers.
struct Documento {
    QVariant codCli, codLote, codPagto, codVend, nf;
    QList<QVariantList> linhas;
    bool nota = false; // an invoice's seller is its customer's
};

QString chaveDocumento(const QVariant &filial, const QVariant &numero, const QVariant &tipo,
                       const QVariant &serie)
{
    return filial.toString() + u'|' + numero.toString() + u'|' + tipo.toString().trimmed() +
           u'|' + serie.toString().trimmed();
}

void leCliente(db::Database &db, int company, const QHash<QString, Documento> &docs,
               QList<QVariantList> &brutas)
{
    QList<int> clientes;
    for (const Documento &d : std::as_const(docs))
        if (!d.codCli.isNull())
            clientes << d.codCli.toInt();
    const QHash<int, QVariantList> c = porCodigo(lePorChaves(
        db,
        u"SELECT COD_CLI, BAIRRO, CEP, CNPJ, COMPLEMENTO, ENDERECO, NOME_FANTASIA, NUMERO,"
        " RAZAO_SOCIAL, UF, CIDADE, ATIVIDADE, COD_CLASS, VENDEDOR FROM TCLIENTES WHERE %1"_s,
        daEmpresa(company, u"COD_CLI"_s), clientes));
    QList<int> cidades, atividades, classes, pagtos, vendedores;
    for (const QVariantList &l : c) {
        cidades << l[10].toInt();
        atividades << l[11].toInt();
        classes << l[12].toInt();
    }
    for (const Documento &d : std::as_const(docs)) {
        pagtos << d.codPagto.toInt();
        vendedores << (d.nota ? c.value(d.codCli.toInt()).value(13).toInt() : d.codVend.toInt());
    }
    const auto cid = descricoes(db, company, u"TCIDADES"_s, u"COD_CID"_s, u"DESCRICAO"_s, cidades);
    const auto atv =
        descricoes(db, company, u"TATIVIDADES"_s, u"COD_ATIV"_s, u"DESCRICAO"_s, atividades);
    const auto cla =
        descricoes(db, company, u"VD_CLASSCLI"_s, u"COD_CLASS"_s, u"DESCRICAO"_s, classes);
    const auto cpg = descricoes(db, company, u"TCPG"_s, u"COD_PAGTO"_s, u"DESCRICAO"_s, pagtos);
    const auto vnd =
        descricoes(db, company, u"VD_VENDEDOR"_s, u"COD_VEND"_s, u"NOME"_s, vendedores);
    const auto valor = [](const QHash<int, QVariant> &h, const QVariant &k) {
        return k.isNull() ? QVariant() : h.value(k.toInt());
    };
    UltimoDocumento ultimo;
    Documento d;
    QVariantList cli;
    for (QVariantList &b : brutas) {
        if (ultimo.mudou(b)) {
            d = docs.value(chaveDocumento(b[Filial], b[CodPed], b[TipoDocto], b[Serie]));
            cli = d.codCli.isNull() ? QVariantList() : c.value(d.codCli.toInt());
        }
        b[Atividade] = valor(atv, cli.value(11));
        b[Bairro] = cli.value(1);
        b[Cep] = cli.value(2);
        b[Classificacao] = valor(cla, cli.value(12));
        b[Cidade] = valor(cid, cli.value(10));
        b[Cnpj] = cli.value(3);
        b[CodLote] = d.codLote;
        b[Complemento] = cli.value(4);
        b[CondPagto] = valor(cpg, d.codPagto);
        b[Endereco] = cli.value(5);
        b[Nf] = d.nf;
        b[NomeFantasia] = cli.value(6);
        b[Numero] = cli.value(7);
        b[RazaoSocial] = cli.value(8);
        b[Uf] = cli.value(9);
        b[Vendedor] = valor(vnd, d.nota ? cli.value(13) : d.codVend);
    }
}

// The orders ("PD") and invoices ("NF") the loads carry, with their lines.
QHash<QString, Documento> leDocumentos(db::Database &db, int company,
                                       const QList<QVariantList> &itens)
{
    QList<int> pedidos, notas, filiais;
    QStringList series;
    for (const QVariantList &i : itens) {
        const QString tipo = i[2].toString().trimmed();
        (tipo == u"PD"_s ? pedidos : notas) << i[1].toInt();
        filiais << i[4].toInt();
        if (tipo == u"NF"_s && !series.contains(i[3].toString()))
            series << i[3].toString();
    }
    QHash<QString, Documento> out;
    QHash<int, Documento> porPedido;
    for (const QVariantList &p :
         lePorFaixas(db,
                     u"SELECT COD_PED, COD_CLI, COD_LOTE, COD_PAGTO, COD_VEND, NF FROM PV_PEDIDO"
                     " WHERE %1"_s,
                     daEmpresa(company, u"COD_PED"_s), pedidos, 0))
        porPedido.insert(p[0].toInt(), {p[1], p[2], p[3], p[4], p[5], {}, false});
    for (const QVariantList &l :
         lePorFaixas(db,
                     u"SELECT COD_PED, QTD, VR_CUSTO, VR_TOTAL, COD_PROD, UNID FROM PV_PED_ITEM"
                     " WHERE %1 AND COALESCE(CANCELADO, 'N') <> 'S' ORDER BY COD_PED, ITEM"_s,
                     daEmpresa(company, u"COD_PED"_s), pedidos, 0))
        if (porPedido.contains(l[0].toInt()))
            porPedido[l[0].toInt()].linhas << l.mid(1);
    const QList<int> divisoes = distintos(filiais);
    QHash<QString, Documento> porNota; // branch|number|series
    QHash<QString, QString> lancamentos; // branch|entry -> branch|number|series
    if (!notas.isEmpty()) {
        // Each branch's invoices by branch and number (the series among the branch's), then
        // their items by their entries.
        QVariantList comSeries;
        for (const QString &serie : std::as_const(series))
            comSeries << serie;
        for (const int divisao : divisoes) {
            const Chaves daFilial{{u"COD_EMP"_s, u"COD_DIV"_s}, {company, divisao}, u"NF"_s, {}};
            QList<int> codLanc;
            for (const QVariantList &n :
                 lePorFaixas(db,
                             u"SELECT COD_DIV, NF, SERIE, COD_LANC, COD_CLI, CPG FROM NF_LANC"
                             " WHERE %1 AND SERIE IN "_s +
                                 marcas(series.size()),
                             daFilial, notas, 1, comSeries)) {
                const QString chave = chaveDocumento(n[0], n[1], u"NF"_s, n[2]);
                porNota.insert(chave, {n[4], QVariant(), n[5], QVariant(), n[1], {}, true});
                lancamentos.insert(n[0].toString() + u'|' + n[3].toString(), chave);
                codLanc << n[3].toInt();
            }
            for (const QVariantList &l :
                 lePorFaixas(db,
                             u"SELECT COD_DIV, COD_LANC, QTD, CAST(NULL AS NUMERIC(12,4)),"
                             " VR_TOTAL, PRODUTO, CAST(NULL AS VARCHAR(5)) FROM NF_LANC_ITEM"
                             " WHERE %1 ORDER BY COD_DIV, COD_LANC, ITEM"_s,
                             {daFilial.colunas, daFilial.valores, u"COD_LANC"_s, {}}, codLanc,
                             1)) {
                const QString chave =
                    lancamentos.value(l[0].toString() + u'|' + l[1].toString());
                if (porNota.contains(chave))
                    porNota[chave].linhas << l.mid(2);
            }
        }
    }
    for (const QVariantList &i : itens) {
        const QString tipo = i[2].toString().trimmed();
        const QString chave = chaveDocumento(i[4], i[1], i[2], i[3]);
        if (tipo == u"PD"_s && porPedido.contains(i[1].toInt()))
            out.insert(chave, porPedido.value(i[1].toInt()));
        else if (tipo == u"NF"_s && porNota.contains(chave))
            out.insert(chave, porNota.value(chave));
    }
    return out;
}

// The raw rows: one per line of each order or invoice of the loads, by load, the document's
// place in it and its number (orders before invoices of the same place).
QList<QVariantList> linhasBrutas(db::Database &db, const FiltroConsulta &f)
{
    const QList<QVariantList> cargas = cargasDoPeriodo(db, f);
    QHash<int, int> cargaPorId;
    QList<int> ids;
    for (int i = 0; i < cargas.size(); ++i) {
        cargaPorId.insert(cargas[i][RomId].toInt(), i);
        ids << cargas[i][RomId].toInt();
    }
    QList<QVariantList> itens = lePorFaixas(
        db,
        u"SELECT ROMID, COD_PED, TIPO_DOCTO, SERIE, COD_FIL, SEQ, COD_ORM FROM LG_ROMANEIO_ITENS"
        " WHERE %1 AND TIPO_DOCTO IN ('PD', 'NF')"_s,
        daEmpresa(f.company, u"ROMID"_s), ids, 0);
    if (f.filial != 0)
        itens.removeIf([&f](const QVariantList &i) { return i[4].toInt() != f.filial; });
    std::stable_sort(itens.begin(), itens.end(), [](const QVariantList &a, const QVariantList &b) {
        const auto chave = [](const QVariantList &i) {
            return std::tuple(i[0].toInt(), i[5].toInt(), i[1].toInt(),
                              i[2].toString().trimmed() != u"PD"_s);
        };
        return chave(a) < chave(b);
    });
    const QHash<QString, Documento> docs = leDocumentos(db, f.company, itens);
    QList<QVariantList> out;
    for (const QVariantList &i : std::as_const(itens)) {
        const auto d = docs.constFind(chaveDocumento(i[4], i[1], i[2], i[3]));
        if (d == docs.cend())
            continue;
        for (const QVariantList &l : d->linhas) {
            QVariantList b = cargas[cargaPorId.value(i[0].toInt())];
            b[CodPed] = i[1];
            b[TipoDocto] = i[2];
            b[Serie] = i[3];
            b[Filial] = i[4];
            b[Seq] = i[5];
            b[CodOcorrencia] = i[6];
            b[Qtd] = l[0];
            b[CustoUnitario] = l[1];
            b[VrTotal] = l[2];
            b[CodProduto] = l[3];
            b[Unidade] = l[4];
            out << b;
        }
    }
    leCliente(db, f.company, docs, out);
    return out;
}

} // namespace

namespace {

// PostgreSQL plans a register it never analysed (typed in by hand, restored, imported) as a few
// hundred rows and reads it whole for the analysis' list of keys: statistics first, outside any
// transaction so that no one waits on ANALYZE's lock; once gathered, only the catalogue is
// asked. Plans without them are slower, not wrong: a failure is only logged.
void confereEstatisticas(db::Database &db)
{
    if (db.inTransaction())
        return;
    try {
        db::gatherMissingStatistics(db, {u"CE_PRODUTOS"_s, u"TCLIENTES"_s});
    } catch (const std::exception &e) {
        qWarning("Estatísticas dos cadastros não atualizadas: %s", qUtf8Printable(errorMessage(e)));
    }
}

} // namespace

db::RowSet PRC_ERP_ANALISE_LOGISTICA(db::Database &db, const PRC_ERP_ANALISE_LOGISTICA_Args &args)
{
    confereEstatisticas(db);
    FiltroConsulta f;
    f.company = args.PCOD_EMP;
    f.filial = args.PCOD_DIV;
    f.inicio = QDateTime(args.PDT_INI, QTime(0, 0));
    f.fimExclusivo = QDateTime(args.PDT_FIM.addDays(1), QTime(0, 0));
    f.situacoes = {situacao(args.PROM_ABERTO), situacao(args.PROM_ANDAMENTO),
                   situacao(args.PROM_FECHADO), situacao(args.PPED_BXLOTE)};
    const QList<QVariantList> brutas = linhasBrutas(db, f);
    const TabelasDosDocumentos tabelas = leTabelasDosDocumentos(db, f.company, brutas);
    db::RowSet rows;
    rows.columns = ColunasAnaliseLogistica();
    rows.rows.reserve(brutas.size());
    QHash<int, PartesDaCarga> cargas;
    UltimoDocumento ultimo;
    const Titulo *titulo = nullptr;
    for (const QVariantList &b : brutas) {
        const int romId = b.at(RomId).toInt();
        auto carga = cargas.constFind(romId);
        if (carga == cargas.cend())
            carga = cargas.insert(romId, partesDaCarga(b));
        if (ultimo.mudou(b)) {
            const auto t =
                tabelas.titulos.constFind(chaveTitulo(b[Filial], b[CodPed], b[TipoDocto], b[Serie]));
            titulo = t != tabelas.titulos.cend() ? &*t : nullptr;
        }
        rows.rows.append(linha(b, *carga, tabelas, titulo));
    }
    return rows;
}

const QStringList &ColunasAnaliseLogistica()
{
    static const QStringList colunas{
        u"ATIVIDADE_CLI"_s, u"BAIRRO_ENTREGA"_s, u"CEP_ENTREGA"_s, u"CLASSIFICACAO_CLI"_s,
        u"CIDADE_ENTREGA"_s, u"CNPJ"_s, u"COD_LOTE"_s, u"COMPLEMENTO_ENTREGA"_s, u"COND_PAGTO"_s,
        u"COD_PED"_s, u"ENDERECO_ENTREGA"_s, u"LUCRO_BRUTO"_s, u"NF"_s, u"NOME_FANTASIA"_s,
        u"NUMERO_ENTREGA"_s, u"OCORRENCIA"_s, u"RAZAO_SOCIAL"_s, u"SEQ"_s, u"SITUACAO_FINANC"_s,
        u"TIPO_DOCTO"_s, u"UF_ENTREGA"_s, u"VR_TITULO"_s, u"VENDEDOR"_s, u"VR_CUSTO"_s,
        u"VR_VENDA"_s, u"MDFE_DATA_ENCERRAMENTO"_s, u"MDFE_DATA_REGISTRO"_s, u"MDFE_NUM"_s,
        u"MDFE_SERIE"_s, u"MDFE_SITUACAO"_s, u"MDFE_USUARIO_ENCERRAMENTO"_s,
        u"MDFE_USUARIO_REGISTRO"_s, u"CLASSE"_s, u"COD_AUX"_s, u"COD_PROD"_s, u"PROCODBAR"_s,
        u"FABRICANTE"_s, u"FATORUN"_s, u"PE_UNID"_s, u"PRODUTO"_s, u"UNID"_s, u"AJUDANTE"_s,
        u"CAPACIDADE_VEICULO"_s, u"CONFERENTE"_s, u"DATA"_s, u"DT_ALTERACAO"_s,
        u"DT_HR_AVERBACAO"_s, u"DATHORCHG"_s, u"DATHORSAI"_s, u"ITINERARIO"_s, u"KMINI"_s,
        u"KMFIM"_s, u"KM_PERCORRIDO"_s, u"MES_ANO"_s, u"ObsSai"_s, u"PERC_OCUPACAO_BRUTO"_s,
        u"PERC_OCUPACAO_LIQ"_s, u"PesBru"_s, u"PesLiq"_s, u"PLACA"_s, u"QTD_ENTREGA"_s,
        u"ROMID"_s, u"SITUACAO_ROMANEIO"_s, u"USUARIO_ALTERACAO"_s, u"USUARIO_AVERBACAO"_s,
        u"VEICULO"_s, u"USUARIO_CADASTRO"_s};
    return colunas;
}

QList<report::PivotField> CamposAnaliseLogistica()
{
    struct Campo {
        QString id, coluna, titulo, mascara;
    };
    static const QList<Campo> campos{
        {u"dbpvtAtividade"_s, u"ATIVIDADE_CLI"_s, u"ENTREGA-Atividade"_s, u""_s},
        {u"dbpvtBairroEntrega"_s, u"BAIRRO_ENTREGA"_s, u"ENTREGA-Bairro"_s, u""_s},
        {u"dbpvtCEPEntrega"_s, u"CEP_ENTREGA"_s, u"ENTREGA-CEP"_s, u""_s},
        {u"dbpvtClassificacao"_s, u"CLASSIFICACAO_CLI"_s, u"ENTREGA-Classificação"_s, u""_s},
        {u"dbpvtCidadeEntrega"_s, u"CIDADE_ENTREGA"_s, u"ENTREGA-Cidade"_s, u""_s},
        {u"dbpvtCNPJ"_s, u"CNPJ"_s, u"ENTREGA-CNPJ"_s, u""_s},
        {u"dbpvtCodLote"_s, u"COD_LOTE"_s, u"ENTREGA-Código do Lote"_s, u""_s},
        {u"dbpvtComplementoEntrega"_s, u"COMPLEMENTO_ENTREGA"_s, u"ENTREGA-Complemento"_s, u""_s},
        {u"dbpvtCondPagto"_s, u"COND_PAGTO"_s, u"ENTREGA-Cond Pagto"_s, u""_s},
        {u"dbpvtDocumento"_s, u"COD_PED"_s, u"ENTREGA-Documento"_s, u""_s},
        {u"dbpvtEnderecoEntrega"_s, u"ENDERECO_ENTREGA"_s, u"ENTREGA-Endereço"_s, u""_s},
        {u"dbpvtLucroBruto"_s, u"LUCRO_BRUTO"_s, u"ENTREGA-Lucro Bruto"_s, u""_s},
        {u"dbpvtNF"_s, u"NF"_s, u"ENTREGA-NF"_s, u""_s},
        {u"dbpvtNomeFantasia"_s, u"NOME_FANTASIA"_s, u"ENTREGA-Nome Fantasia"_s, u""_s},
        {u"dbpvtNumeroEntrega"_s, u"NUMERO_ENTREGA"_s, u"ENTREGA-Número"_s, u""_s},
        {u"dbpvtOcorrencia"_s, u"OCORRENCIA"_s, u"ENTREGA-Ocorrência"_s, u""_s},
        {u"dbpvtRazaoSocial"_s, u"RAZAO_SOCIAL"_s, u"ENTREGA-Razao Social"_s, u""_s},
        {u"dbpvtSeq"_s, u"SEQ"_s, u"ENTREGA-Sequência"_s, u""_s},
        {u"dbpvtSitFinan"_s, u"SITUACAO_FINANC"_s, u"ENTREGA-Situação Financ"_s, u""_s},
        {u"dbpvtTipoDocto"_s, u"TIPO_DOCTO"_s, u"ENTREGA-Tipo Docto"_s, u""_s},
        {u"dbpvtUFEntrega"_s, u"UF_ENTREGA"_s, u"ENTREGA-UF"_s, u""_s},
        {u"dbpvtValorFinanceiro"_s, u"VR_TITULO"_s, u"ENTREGA-Valor Financeiro"_s, u""_s},
        {u"dbpvtVendedor"_s, u"VENDEDOR"_s, u"ENTREGA-Vendedor"_s, u""_s},
        {u"dbpvtVrCusto"_s, u"VR_CUSTO"_s, u"ENTREGA-Vr.Custo"_s, u""_s},
        {u"dbpvtVrVenda"_s, u"VR_VENDA"_s, u"ENTREGA-Vr.Venda"_s, u""_s},
        {u"dbpvtMDFeDataEncerramento"_s, u"MDFE_DATA_ENCERRAMENTO"_s, u"MDFe-Data Encerramento"_s, u""_s},
        {u"dbpvtMDFeDataRegistro"_s, u"MDFE_DATA_REGISTRO"_s, u"MDFe-Data Registro"_s, u""_s},
        {u"dbpvtMDFeNumero"_s, u"MDFE_NUM"_s, u"MDFe-Número"_s, u""_s},
        {u"dbpvtMDFeSerie"_s, u"MDFE_SERIE"_s, u"MDFe-Série"_s, u""_s},
        {u"dbpvtMDFeSituacao"_s, u"MDFE_SITUACAO"_s, u"MDFe-Situação"_s, u""_s},
        {u"dbpvtMDFeUsuarioEncerramento"_s, u"MDFE_USUARIO_ENCERRAMENTO"_s, u"MDFe-Usuário Encerramento"_s, u""_s},
        {u"dbpvtMDFeUsuarioRegistro"_s, u"MDFE_USUARIO_REGISTRO"_s, u"MDFe-Usuário Registro"_s, u""_s},
        {u"dbpvtClasse"_s, u"CLASSE"_s, u"PRO-Classe"_s, u""_s},
        {u"dbpvtCodAux"_s, u"COD_AUX"_s, u"PRO-Código Auxiliar"_s, u""_s},
        {u"dbpvtCodProd"_s, u"COD_PROD"_s, u"PRO-Código"_s, u""_s},
        {u"dbpvtCodBarras"_s, u"PROCODBAR"_s, u"PRO-Código de Barras"_s, u""_s},
        {u"dbpvtFabricante"_s, u"FABRICANTE"_s, u"PRO-Fabricante"_s, u""_s},
        {u"dbpvtFatorUnid"_s, u"FATORUN"_s, u"PRO-Unid Fator Conv"_s, u""_s},
        {u"dbpvtPEUnid"_s, u"PE_UNID"_s, u"PRO-Unid PE"_s, u""_s},
        {u"dbpvtProduto"_s, u"PRODUTO"_s, u"PRO-Produto"_s, u""_s},
        {u"dbpvtUnidade"_s, u"UNID"_s, u"PRO-Unidade"_s, u""_s},
        {u"dbpvtAjudante"_s, u"AJUDANTE"_s, u"ROM-Ajudante"_s, u""_s},
        {u"dbpvtCapacVeiculo"_s, u"CAPACIDADE_VEICULO"_s, u"ROM-Capacidade Veic(KG)"_s, u"#,##0.000"_s},
        {u"dbpvtConferente"_s, u"CONFERENTE"_s, u"ROM-Conferente"_s, u""_s},
        {u"dbpvtData"_s, u"DATA"_s, u"ROM-Data"_s, u""_s},
        {u"dbpvtDtHrAlt"_s, u"DT_ALTERACAO"_s, u"ROM-Data Hr Alt"_s, u""_s},
        {u"dbpvtDtHrAverb"_s, u"DT_HR_AVERBACAO"_s, u"ROM-Data Hr Averbação"_s, u""_s},
        {u"dbpvtDtHrChg"_s, u"DATHORCHG"_s, u"ROM-Data Hr Chegada"_s, u""_s},
        {u"dbpvtDtHrSai"_s, u"DATHORSAI"_s, u"ROM-Data Hr Saída"_s, u""_s},
        {u"dbpvtItinerario"_s, u"ITINERARIO"_s, u"ROM-Itinerário"_s, u""_s},
        {u"dbpvtKmIni"_s, u"KMINI"_s, u"ROM-KM Inicial"_s, u""_s},
        {u"dbpvtKmFim"_s, u"KMFIM"_s, u"ROM-KM Fim"_s, u""_s},
        {u"dbpvtKMPerc"_s, u"KM_PERCORRIDO"_s, u"ROM-KM Percorrido"_s, u""_s},
        {u"dbpvtMesAno"_s, u"MES_ANO"_s, u"ROM-Mês/Ano"_s, u""_s},
        {u"dbpvtObsSai"_s, u"ObsSai"_s, u"ROM-Obs Saída"_s, u""_s},
        {u"dbpvtPercOcupacaoBruto"_s, u"PERC_OCUPACAO_BRUTO"_s, u"ROM-Perc.Ocupação Bruto"_s, u""_s},
        {u"dbpvtPercOcupacaoLiquido"_s, u"PERC_OCUPACAO_LIQ"_s, u"ROM-Perc.Ocupação Líquido"_s, u""_s},
        {u"dbpvtPesoBruto"_s, u"PesBru"_s, u"ROM-Peso Bruto"_s, u"#,##0.000"_s},
        {u"dbpvtPesoLiq"_s, u"PesLiq"_s, u"ROM-Peso Líquido"_s, u"#,##0.000"_s},
        {u"dbpvtPlaca"_s, u"PLACA"_s, u"ROM-Placa"_s, u""_s},
        {u"dbpvtQtdEnt"_s, u"QTD_ENTREGA"_s, u"ROM-Qtd Entregas"_s, u""_s},
        {u"dbpvtRomId"_s, u"ROMID"_s, u"ROM-Romaneio"_s, u""_s},
        {u"dbpvtSituacaoRom"_s, u"SITUACAO_ROMANEIO"_s, u"ROM-Situação Romaneio"_s, u""_s},
        {u"dbpvtUsuAlt"_s, u"USUARIO_ALTERACAO"_s, u"ROM-Usuário Alteração"_s, u""_s},
        {u"dbpvtUsuAverb"_s, u"USUARIO_AVERBACAO"_s, u"ROM-Usuário Averbação"_s, u""_s},
        {u"dbpvtVeiculo"_s, u"VEICULO"_s, u"ROM-Veículo"_s, u""_s},
        {u"dbpvtUsuCad"_s, u"USUARIO_CADASTRO"_s, u"ROM-Usuário Cadastro"_s, u""_s},
    };
    QList<report::PivotField> out;
    for (const Campo &c : campos) {
        report::PivotField f;
        f.id = c.id;
        f.column = c.coluna;
        f.caption = c.titulo;
        f.mask = c.mascara;
        f.areaIndex = int(out.size());
        out.append(f);
    }
    return out;
}

std::optional<QString> RecusaPeriodoAnaliseLogistica(const QDate &inicio, const QDate &fim)
{
    if (inicio.isValid() && fim.isValid() && inicio > fim)
        return u"Data inicial não pode ser maior que a data final!"_s;
    return std::nullopt;
}

db::RowSet ConsultaAnaliseLogistica(db::Database &db, int company,
                                    const FiltroAnaliseLogistica &filtro)
{
    auto quando = [](bool quer, const QString &codigo) { return quer ? codigo : QString(); };
    return PRC_ERP_ANALISE_LOGISTICA(db, {.PCOD_EMP = company,
                                          .PCOD_DIV = filtro.filial,
                                          .PDT_INI = filtro.inicio,
                                          .PDT_FIM = filtro.fim,
                                          .PROM_ABERTO = quando(filtro.aberto, u"0"_s),
                                          .PROM_ANDAMENTO = quando(filtro.andamento, u"1"_s),
                                          .PROM_FECHADO = quando(filtro.fechado, u"2"_s),
                                          .PPED_BXLOTE = quando(filtro.bxLote, u"3"_s)});
}

} // namespace tarvo::logistics
