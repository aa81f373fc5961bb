#include "logistics/regras/separacao_romaneio.h"

#include "framework/core/cp1252.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/report/text_preview.h"
#include "sales/order_entry_services.h"
#include "sales/parametros_venda.h"
#include "stock/routine_params.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

constexpr int kLinhasPorPagina = 57;

QString L(const QVariant &v, int n)
{
    return CompletaEspacos(v, n, u"D"_s);
}
QString R(const QVariant &v, int n)
{
    return CompletaEspacos(v, n, u"E"_s);
}

bool porVeiculo(const FiltroSeparacao &f)
{
    return f.busca == BuscaSeparacao::Veiculo;
}

// The sector's code from its item ("003-FRIOS"): none for "000", anything but digits refused.
QString condicaoSetor(const FiltroSeparacao &f, const QString &coluna, QVariantList &params)
{
    const db::ListParameter lista =
        db::parseListParameter(f.setorItem.left(3).trimmed(), db::ListKind::Integers);
    return stock::FiltroCodigos(coluna, lista.codes(), params);
}

// The delivery dates from the first day's start to the last day's end.
QString condicaoPeriodo(const FiltroSeparacao &f, QVariantList &params)
{
    params << QDateTime(f.inicio, QTime(0, 0)) << QDateTime(f.fim.addDays(1), QTime(0, 0));
    return u" AND V.DT_ENTREGA >= ? AND V.DT_ENTREGA < ?"_s;
}

// "003-FRIOS": the code as three digits, "-" and the name.
QString item(int codigo, const QString &nome)
{
    return u"%1-%2"_s.arg(codigo, 3, 10, QChar(u'0')).arg(nome);
}

double numero(const QVariant &v)
{
    return v.isNull() ? 0.0 : ArredondaValor(v.toDouble(), 3);
}

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The order listing's rows: every order item with its sector's description.
QString sqlPedidos(const FiltroSeparacao &f, int company, QVariantList &params)
{
    QString sql =
        u"SELECT V.TIPO_DOCTO, V.COD_PED, V.NOME_FANTASIA, V.RAZAO_SOCIAL, V.COD_SET,"
        " S.DESCRICAO, V.COD_PROD, V.DESCRICAO, V.UNID, V.QTD, V.TOT_FATOR, V.FATORUN,"
        " V.TOT_PE, V.PE_UNID, NULL FROM %1 V"
        " LEFT JOIN CE_SETORESTOQUE S ON S.COD_EMP = V.COD_EMP AND S.COD_SET = V.COD_SET"
        " WHERE V.COD_EMP = ?"_s.arg(porVeiculo(f) ? u"VW_ERP_SEPARA_PROD_ROMA_ANALITICO_POR_VEIC"_s
                                                   : u"VW_ERP_SEPARA_PROD_ROMA_ANALITICO"_s);
    params << company;
    if (porVeiculo(f)) {
        sql += condicaoPeriodo(f, params);
        sql += condicaoSetor(f, u"V.COD_SET"_s, params);
        sql += u" AND V.COD_VEI = ?"_s;
        params << f.veiculo;
    } else {
        sql += u" AND V.ROMID = ?"_s;
        params << f.romaneio.trimmed().toLongLong();
        sql += condicaoSetor(f, u"V.COD_SET"_s, params);
    }
    // A missing text sorts first on both engines; one product's orders by number.
    sql += f.ordem == OrdemSeparacao::Alfabetica
               ? u" ORDER BY COALESCE(V.DESCRICAO, ''), V.COD_PROD, V.COD_PED"_s
               : u" ORDER BY COALESCE(S.DESCRICAO, ''), V.COD_PROD, V.COD_PED"_s;
    return sql;
}

// The product listing's rows: one per product line, summed.
QString sqlProdutos(const FiltroSeparacao &f, int company, QVariantList &params)
{
    const QString chave = porVeiculo(f) ? u"V.COD_VEI"_s : u"V.ROMID"_s;
    QString sql = u"SELECT NULL, NULL, NULL, NULL, V.COD_SET, V.DESCR_SETOR, V.COD_PROD,"
                  " V.DESCRICAO, V.UNID, SUM(V.QTD), SUM(V.TOT_FATOR_SUM), V.FATORUN,"
                  " SUM(V.TOT_PE_SUM), V.PE_UNID, NULL FROM %1 V WHERE V.COD_EMP = ?"_s.arg(
                      porVeiculo(f) ? u"VW_ERP_SEPARA_PROD_ROMA_SINTETICO_SOMA_POR_VEIC"_s
                                    : u"VW_ERP_SEPARA_PROD_ROMA_SINTETICO_SOMA"_s);
    params << company;
    if (porVeiculo(f)) {
        sql += u" AND V.COD_VEI = ?"_s;
        params << f.veiculo;
        sql += condicaoPeriodo(f, params);
    } else {
        sql += u" AND V.ROMID = ?"_s;
        params << f.romaneio.trimmed().toLongLong();
    }
    sql += condicaoSetor(f, u"V.COD_SET"_s, params);
    sql += u" GROUP BY V.COD_EMP, %1, V.COD_PROD, V.DESCRICAO, V.UNID, V.COD_SET, V.DESCR_SETOR,"
           " V.FATORUN, V.PE_UNID"_s.arg(chave);
    if (f.ordem == OrdemSeparacao::Alfabetica)
        sql += u" ORDER BY COALESCE(V.DESCRICAO, ''), V.COD_PROD"_s;
    else if (porVeiculo(f))
        sql += u" ORDER BY COALESCE(V.DESCR_SETOR, ''), V.COD_SET, V.COD_PROD"_s;
    else
        sql += u" ORDER BY COALESCE(V.COD_SET, 0), V.COD_PROD"_s;
    return sql;
}

// The box/pallet listing's rows: the load's product lines per box/pallet text.
QString sqlCaixaPalete(const FiltroSeparacao &f, int company, QVariantList &params)
{
    params << company << f.romaneio.trimmed().toLongLong();
    return u"SELECT NULL, NULL, NULL, NULL, NULL, NULL, V.COD_PROD, V.DESCRICAO, V.UNID, "
           u"SUM(V.QTD),"
           " SUM(V.TOT_FATOR_SUM), V.FATORUN, SUM(V.TOT_PE_SUM), V.PE_UNID, V.CXAPAL"
           " FROM VW_ERP_SEPARA_PROD_ROMA_SINTETICO_PROCXAPAL_SOMA V"
           " WHERE V.COD_EMP = ? AND V.ROMID = ?"
           " GROUP BY V.COD_EMP, V.ROMID, V.COD_PROD, V.DESCRICAO, V.UNID, V.CXAPAL, V.FATORUN,"
           " V.PE_UNID ORDER BY COALESCE(V.CXAPAL, ''), COALESCE(V.DESCRICAO, ''), V.COD_PROD"_s;
}

} // namespace

RecusaSeparacao VerificaFiltroSeparacao(const FiltroSeparacao &f)
{
    using Campo = RecusaSeparacao::Campo;
    if (porVeiculo(f)) {
        if (f.veiculo < 0)
            return {u"Informe o veículo"_s, Campo::Veiculo};
        if (f.inicio > f.fim)
            return {u"Data final menor que inicial"_s, Campo::DataInicial};
        // There is no box/pallet view by vehicle: the hidden load field would be listed.
        if (f.ordem == OrdemSeparacao::CaixaPalete)
            return {u"A ordenação Caixa/Palete lista um romaneio: pesquise por Romaneio ou"
                    " escolha outra ordenação."_s,
                    Campo::Ordem};
        return {};
    }
    if (f.romaneio.trimmed().isEmpty())
        return {u"Informe o Número do Romaneio"_s, Campo::Romaneio};
    return {};
}

std::optional<QString> ItinerarioRomaneioSeparacao(db::Database &db, int company,
                                                   const QString &numero)
{
    bool ok = false;
    const qlonglong romId = numero.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    QSqlQuery q = db.exec(u"SELECT I.ITNDES FROM LG_ROMANEIO R JOIN LG_ITINERARIO I"
                          " ON I.ITNCOD = R.ITNCOD AND I.COD_EMP = R.COD_EMP"
                          " WHERE R.COD_EMP = ? AND R.ROMID = ?"_s,
                          {company, romId});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

QList<std::pair<int, QString>> VeiculosSeparacao(db::Database &db, int company)
{
    QList<std::pair<int, QString>> out;
    QSqlQuery q = db.exec(u"SELECT COD_VEI, MODELO FROM LG_VEICULO WHERE COD_EMP = ?"
                          " ORDER BY MODELO, COD_VEI"_s,
                          {company});
    while (q.next())
        out.append({q.value(0).toInt(), item(q.value(0).toInt(), q.value(1).toString())});
    return out;
}

QList<std::pair<int, QString>> SetoresSeparacao(db::Database &db, int company)
{
    QList<std::pair<int, QString>> out{{0, u"000-TODOS"_s}};
    QSqlQuery q = db.exec(u"SELECT COD_SET, DESCRICAO FROM CE_SETORESTOQUE WHERE COD_EMP = ?"
                          " ORDER BY DESCRICAO, COD_SET"_s,
                          {company});
    while (q.next())
        out.append({q.value(0).toInt(), item(q.value(0).toInt(), q.value(1).toString())});
    return out;
}

QList<LinhaSeparacao> ConsultaSeparacao(db::Database &db, int company, ListagemSeparacao listagem,
                                        const FiltroSeparacao &f)
{
    QVariantList params;
    const QString sql = listagem == ListagemSeparacao::Pedidos ? sqlPedidos(f, company, params)
                        : listagem == ListagemSeparacao::Produtos
                            ? sqlProdutos(f, company, params)
                            : sqlCaixaPalete(f, company, params);
    QList<LinhaSeparacao> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        LinhaSeparacao l;
        l.tipoDocto = texto(q.value(0));
        l.codPed = texto(q.value(1));
        l.nomeFantasia = texto(q.value(2));
        l.razaoSocial = texto(q.value(3));
        l.codSet = texto(q.value(4));
        l.descrSetor = texto(q.value(5));
        l.codProd = texto(q.value(6));
        l.descricao = texto(q.value(7));
        l.unid = texto(q.value(8));
        l.qtd = numero(q.value(9));
        l.totFator = numero(q.value(10));
        l.fatorUn = texto(q.value(11));
        l.totPe = numero(q.value(12));
        l.peUnid = texto(q.value(13));
        l.cxaPal = texto(q.value(14));
        out.append(l);
    }
    return out;
}

QString MensagemSemProdutosSeparacao(ListagemSeparacao listagem, BuscaSeparacao busca)
{
    if (busca == BuscaSeparacao::Romaneio || listagem == ListagemSeparacao::CaixaPalete)
        return u"Não há produtos deste romaneio cadastrados neste setor"_s;
    return listagem == ListagemSeparacao::Produtos
               ? u"Não há produtos cadastrados neste setor para o veículo"_s
               : u"Não há produtos cadastrado neste setor para o veículo"_s;
}

FormatoSeparacao FormatoSeparacao::le(db::Database &db)
{
    FormatoSeparacao f;
    f.tipoFormPed = sales::ParametrosVenda::le(db).TIPOFORMPED.trimmed();
    f.vendas = sales::SalesParameters::read(db);
    return f;
}

namespace {

// Where a listing's lines go: the page counter, the page number and the bytes so far.
class Escritor {
public:
    Escritor(SaidaSeparacao saida, ListagemSeparacao listagem, const FiltroSeparacao &f,
             const FormatoSeparacao &formato)
        : saida_(saida), listagem_(listagem), f_(f), formato_(formato)
    {
    }

    bool impressora() const { return saida_ == SaidaSeparacao::Impressora; }
    int largura(int tela, int impressora) const { return this->impressora() ? impressora : tela; }
    bool cheia() const { return contador_ > kLinhasPorPagina; }

    void linha(const QString &t = QString(), bool condensado = false)
    {
        if (condensado && impressora())
            bytes_ += '\x0f' + toCp1252(t) + '\x12';
        else
            bytes_ += toCp1252(t);
        bytes_ += impressora() ? QByteArray("\r\n") : QByteArray("\r");
        ++contador_;
    }

    void avanco() { bytes_ += impressora() ? QByteArray("\x0c\r\n") : QByteArray("\x0c"); }

    // The next page: a form feed before every page but the first, then its header.
    void novaPagina()
    {
        ++pagina_;
        if (pagina_ > 1)
            avanco();
        contador_ = 1;
        linha(titulo());
        if (listagem_ == ListagemSeparacao::Pedidos) {
            linha(L(u"TIPO"_s, 5) + u" "_s + L(u"DOCTO"_s, 10) + u" "_s + L(u"CLIENTE"_s, 52));
            linha(cabecalhoColunas(), true);
            regra(u'-');
        } else {
            regra(u'-');
            linha(cabecalhoColunas(), true);
            regra(u'-');
        }
    }

    // After a heading or a product line of the product and box/pallet listings.
    void quebraSeCheia()
    {
        if (cheia())
            novaPagina();
    }

    void regra(QChar c) { linha(QString(largura(100, 79), c)); }
    void regraFinal()
    {
        const bool pedidos = listagem_ == ListagemSeparacao::Pedidos;
        linha(QString(pedidos ? largura(100, 79) : 79, u'='));
    }

    void linhaPedido(const LinhaSeparacao &l)
    {
        const QString tipo = f_.busca == BuscaSeparacao::Romaneio ? L(l.tipoDocto, 5) : Espacos(5);
        linha(tipo + u" "_s + L(l.codPed, 10) + u" "_s +
              L(l.nomeFantasia + u" - "_s + l.razaoSocial, 52));
    }

    void linhaProduto(const LinhaSeparacao &l)
    {
        linha(L(l.codProd, 6) + u" "_s + L(l.descricao, largura(44, 60)) + L(l.unid, 2) +
                  R(formatFloat(u"0.000"_s, l.qtd), 12) + colunaCaixas(l) + colunaPacotes(l) +
                  u" "_s + QString(largura(20, 40), u'_'),
              true);
    }

    QByteArray bytes() const { return bytes_; }
    void iniciaVazia() { contador_ = kLinhasPorPagina + 1; }

private:
    QString titulo() const
    {
        const QString pagina = u"PAGINA: "_s + QString::number(pagina_);
        if (f_.busca == BuscaSeparacao::Veiculo)
            return L(u"VEICULO: "_s, 9) + L(f_.veiculoItem, 51) + R(pagina, 19);
        if (listagem_ == ListagemSeparacao::Pedidos)
            return L(u"ROMANEIO N "_s, 11) + L(f_.romaneio.trimmed(), 10) + R(pagina, 55);
        return L(u"ROMANEIO N "_s, 11) + L(f_.romaneio.trimmed(), 5) + u" ITINERARIO : "_s +
               L(f_.itinerario, 30) + R(pagina, 19);
    }

    QString cabecalhoColunas() const
    {
        return L(u"PRODUTO"_s, largura(50, 67)) + u" "_s + L(u"UND"_s, largura(3, 6)) + u" "_s +
               R(u"QTD"_s, largura(10, 6)) + u" "_s + L(u"FATOR"_s, 5) + u" "_s +
               L(u"PD.ENC."_s, 7) + u" "_s + L(u"OBS"_s, 15);
    }

    // Form type "3" shows the quantity as the database gives it.
    QString quantidade(double v) const
    {
        return formato_.tipoFormPed == u"3"_s
                   ? floatToText(v)
                   : sales::FormataQtdImpressaoPedido(v, formato_.vendas);
    }

    QString colunaCaixas(const LinhaSeparacao &l) const
    {
        if (l.totFator < 1)
            return Espacos(6);
        return u" "_s + R(quantidade(l.totFator) + u" "_s + l.fatorUn, 5);
    }

    QString colunaPacotes(const LinhaSeparacao &l) const
    {
        if (l.totPe < 1)
            return Espacos(8);
        if (formato_.tipoFormPed == u"3"_s)
            return R(quantidade(l.totPe) + u"  "_s + l.peUnid, 7);
        return u" "_s + R(quantidade(l.totPe) + u" "_s + l.peUnid, 7);
    }

    SaidaSeparacao saida_;
    ListagemSeparacao listagem_;
    const FiltroSeparacao &f_;
    const FormatoSeparacao &formato_;
    QByteArray bytes_;
    int contador_ = 0;
    int pagina_ = 0;
};

void listaPedidos(Escritor &e, const QList<LinhaSeparacao> &linhas)
{
    // The first row finds a full page: page 1's header comes first.
    e.iniciaVazia();
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const LinhaSeparacao &l = linhas[i];
        const bool mesmoPedido = i > 0 && l.codPed == linhas[i - 1].codPed;
        if (e.cheia()) {
            e.novaPagina();
            e.linha();
            e.linhaPedido(l);
        } else if (!mesmoPedido) {
            e.regra(u'-');
            e.linha();
            e.linhaPedido(l);
        }
        e.linhaProduto(l);
    }
}

void listaProdutos(Escritor &e, const QList<LinhaSeparacao> &linhas, bool porSetor)
{
    const auto cabecalhoSetor = [&e](const LinhaSeparacao &l) {
        e.linha(u"SETOR DE ESTOQUE : "_s + l.descrSetor);
        e.quebraSeCheia();
        e.regra(u'=');
    };
    e.novaPagina();
    e.linha();
    if (porSetor && !linhas.isEmpty())
        cabecalhoSetor(linhas.first());
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const LinhaSeparacao &l = linhas[i];
        if (i > 0 && l.codSet != linhas[i - 1].codSet) {
            e.linha();
            if (porSetor)
                cabecalhoSetor(l);
        }
        e.linhaProduto(l);
        e.quebraSeCheia();
    }
}

void listaCaixaPalete(Escritor &e, const QList<LinhaSeparacao> &linhas)
{
    e.novaPagina();
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const LinhaSeparacao &l = linhas[i];
        if (i == 0 || l.cxaPal != linhas[i - 1].cxaPal) {
            e.linha(u"CAIXA/PALETE : "_s + l.cxaPal);
            e.quebraSeCheia();
            e.regra(u'=');
        }
        e.linhaProduto(l);
        e.quebraSeCheia();
    }
}

} // namespace

QByteArray TextoSeparacao(const QList<LinhaSeparacao> &linhas, ListagemSeparacao listagem,
                          const FiltroSeparacao &f, const FormatoSeparacao &formato,
                          SaidaSeparacao saida)
{
    Escritor e(saida, listagem, f, formato);
    switch (listagem) {
    case ListagemSeparacao::Pedidos:
        listaPedidos(e, linhas);
        break;
    case ListagemSeparacao::Produtos:
        listaProdutos(e, linhas, f.ordem == OrdemSeparacao::SetorEstoque);
        break;
    case ListagemSeparacao::CaixaPalete:
        listaCaixaPalete(e, linhas);
        break;
    }
    e.regraFinal();
    e.avanco();
    return e.bytes();
}

report::Document PreviaSeparacao(const QByteArray &tela, const CabecalhoPreviaSeparacao &c)
{
    report::TextPreviewHeader h{
        u":: ERP - Tarvo ::"_s, u"Separação de Mercadorias por Romaneio"_s, c.emissao, {}};
    h.details << u"Ordenação     : "_s + c.ordenacao << u"Tipo de Impressão: "_s + c.tipoImpressao
              << u"Setor Estoque : "_s + c.setor;
    return report::TextPreviewDocument(tela, h);
}

} // namespace tarvo::logistics
