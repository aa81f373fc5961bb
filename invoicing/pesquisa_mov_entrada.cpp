#include "invoicing/pesquisa_mov_entrada.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"

#include <QSqlQuery>
#include <QTime>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kModelosTransporte = u"('07','08','8B','09','10','11','26','27','57')"_s;

QString ordem(TipoPesquisaMovEntrada tipo)
{
    switch (tipo) {
    case TipoPesquisaMovEntrada::Periodo:
        return u" ORDER BY DATA DESC"_s;
    case TipoPesquisaMovEntrada::Lancamento:
        return u" ORDER BY LANC DESC"_s;
    case TipoPesquisaMovEntrada::Documento:
        return u" ORDER BY DOC DESC"_s;
    case TipoPesquisaMovEntrada::Cfop:
        return u" ORDER BY CFOP, DATA"_s;
    case TipoPesquisaMovEntrada::Parceiro:
        break;
    }
    return u" ORDER BY DATA DESC, LANC"_s;
}

// One half of the union: the movements of one partner kind, joined to its register. A search
// by name reads the partners first (CROSS JOIN keeps that order on SQLite) and each one's
// movements through its index, never the company's movements in date order.
QString metade(const QString &tabela, const QString &codigo, const QString &nome,
               const QString &flag, bool parceiroPrimeiro, const QString &condicoes)
{
    const QString colunas =
        u"SELECT MOV.COD_FORN, MOV.COD_DIV, MOV.LANC, MOV.DATA, MOV.CFOP, MOV.DOC,"
        " MOV.DATA_INC, MOV.USUARIO_INC, MOV.DATA_ALT, MOV.USUARIO_ALT, P."_s +
        nome + u" AS NOME, MOV.VR_PRODUTOS, MOV.CHAVE_FISCAL_ELETRONICA"_s;
    const QString juncao = u"P.COD_EMP = MOV.COD_EMP AND P."_s + codigo + u" = MOV.COD_FORN"_s;
    const QString origem = parceiroPrimeiro
                               ? u" FROM "_s + tabela + u" P CROSS JOIN CE_MOVIM MOV WHERE "_s +
                                     juncao
                               : u" FROM CE_MOVIM MOV INNER JOIN "_s + tabela + u" P ON "_s +
                                     juncao + u" WHERE 1 = 1"_s;
    return colunas + origem + u" AND MOV.COD_EMP = ? AND MOV.FLAG = '"_s + flag + u"'"_s +
           condicoes;
}

PesquisaMovEntradaFn &pesquisaInstalada()
{
    static PesquisaMovEntradaFn fn;
    return fn;
}

QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

} // namespace

std::optional<QString> ValidaPesquisaMovEntrada(const FiltroPesquisaMovEntrada &f)
{
    switch (f.tipo) {
    case TipoPesquisaMovEntrada::Lancamento:
        if (f.texto.trimmed().isEmpty())
            return u"Informe o Número do Lançamento"_s;
        break;
    case TipoPesquisaMovEntrada::Documento:
        if (f.texto.trimmed().isEmpty())
            return u"Informe o Número do Documento"_s;
        break;
    case TipoPesquisaMovEntrada::Cfop:
        if (f.cfop.trimmed().isEmpty())
            return u"Informe o CFOP"_s;
        break;
    case TipoPesquisaMovEntrada::Periodo:
    case TipoPesquisaMovEntrada::Parceiro:
        break;
    }
    return std::nullopt;
}

std::vector<MovimentoEntrada> PesquisaMovimentosEntrada(db::Database &db,
                                                        const app::LookupScope &escopo,
                                                        const FiltroPesquisaMovEntrada &f)
{
    QString comum;
    QVariantList valores;
    if (escopo.habVisFil.trimmed() == u"S"_s) {
        // A probe per movement of the user's rows: the movement's own index leads the search.
        comum += u" AND EXISTS (SELECT 1 FROM TUSUARIOS_VISFILIAL V WHERE V.COD_EMP = ?"
                 " AND V.COD_USER = ? AND V.COD_DIV = MOV.COD_DIV)"_s;
        valores << escopo.company << escopo.user;
    }
    QString nome; // the partner's name condition, on P
    switch (f.tipo) {
    case TipoPesquisaMovEntrada::Periodo:
        if (!f.inicio.isValid() || !f.fim.isValid())
            return {};
        // DATA may carry a time: the last day counts whole.
        comum += u" AND MOV.DATA >= ? AND MOV.DATA < ?"_s;
        valores << QDateTime(f.inicio, QTime(0, 0)) << QDateTime(f.fim.addDays(1), QTime(0, 0));
        break;
    case TipoPesquisaMovEntrada::Lancamento:
    case TipoPesquisaMovEntrada::Documento: {
        bool ok = false;
        const qlonglong numero = f.texto.trimmed().toLongLong(&ok);
        if (!ok)
            return {};
        comum += f.tipo == TipoPesquisaMovEntrada::Lancamento ? u" AND MOV.LANC = ?"_s
                                                              : u" AND MOV.DOC = ?"_s;
        valores << numero;
        break;
    }
    case TipoPesquisaMovEntrada::Cfop:
        comum += u" AND MOV.CFOP = ?"_s;
        valores << f.cfop.trimmed();
        break;
    case TipoPesquisaMovEntrada::Parceiro:
        nome = db::likeOperator();
        valores << db::likeContains(f.texto.trimmed().toUpper());
        break;
    }
    const QString modelos =
        (f.documentosTransporte ? u" AND COALESCE(MOV.MODELO, '') IN "_s
                                : u" AND COALESCE(MOV.MODELO, '') NOT IN "_s) +
        kModelosTransporte;
    const bool porNome = f.tipo == TipoPesquisaMovEntrada::Parceiro;
    const QString sql =
        metade(u"TCLIENTES"_s, u"COD_CLI"_s, u"NOME_FANTASIA"_s, u"C"_s, porNome,
               comum + (porNome ? u" AND UPPER(P.NOME_FANTASIA)"_s + nome : QString())) +
        u" UNION ALL "_s +
        metade(u"TFORNECEDOR"_s, u"COD_FORN"_s, u"FANTASIA"_s, u"F"_s, porNome,
               comum + modelos + (porNome ? u" AND UPPER(P.FANTASIA)"_s + nome : QString())) +
        ordem(f.tipo);
    QVariantList params;
    params << escopo.company << valores << escopo.company << valores;
    QSqlQuery q = db.exec(sql, params);
    std::vector<MovimentoEntrada> out;
    while (q.next()) {
        MovimentoEntrada m;
        m.codForn = q.value(0).toInt();
        m.codDiv = q.value(1).toInt();
        m.lanc = q.value(2).toInt();
        m.data = db::toDate(q.value(3));
        m.cfop = aparado(q.value(4));
        m.doc = aparado(q.value(5));
        m.dataInc = db::toDateTime(q.value(6));
        m.usuarioInc = aparado(q.value(7));
        m.dataAlt = db::toDateTime(q.value(8));
        m.usuarioAlt = aparado(q.value(9));
        m.nome = aparado(q.value(10));
        m.vrProdutos = q.value(11).toDouble();
        m.chave = aparado(q.value(12));
        out.push_back(m);
    }
    return out;
}

void DefinePesquisaMovEntrada(PesquisaMovEntradaFn fn)
{
    pesquisaInstalada() = std::move(fn);
}

std::optional<MovimentoEntrada> AbrePesquisaMovEntrada(QWidget *parent, bool documentosTransporte)
{
    const PesquisaMovEntradaFn &fn = pesquisaInstalada();
    return fn ? fn(parent, documentosTransporte) : std::nullopt;
}

} // namespace tarvo::invoicing
