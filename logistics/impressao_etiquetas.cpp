#include "logistics/impressao_etiquetas.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/server_functions.h"
#include "logistics/etiqueta_gondola.h"
#include "logistics/etiquetas_volumes_sepaut.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

QString textoCampo(const QVariant &v)
{
    return v.toString().trimmed();
}

QString textoFalha(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The customer's delivery address when it has one, else its main address: never a mix.
QString enderecoEntregaCliente(const QSqlQuery &q, int entrega, int principal)
{
    const bool temEntrega = !textoCampo(q.value(30)).isEmpty();
    return textoCampo(q.value(temEntrega ? entrega : principal));
}

} // namespace

db::RowSet PRC_ERP_CONS_ETIQUETA_PESOITEM(db::Database &db, int PCOD_EMP, int PCOD_PED, int PITEM,
                                          std::optional<double> PPESO)
{
    QSqlQuery q = db.exec(
        u"SELECT C.RAZAO_SOCIAL, C.NOME_FANTASIA, I.COD_PROD, PR.DESCRICAO, C.ENDERECO,"
        " PR.PROCODBAR, PR.PROCODBARPE, CL.DESCRICAO, PR.ABREV, I.ITEM, I.FATOR_UND, I.PE_UND,"
        " V.NOME, IT.ITNDES, P.COD_CLI, PR.TEXTO_AUX1, C.TELEFONES, C.CELULAR, C.CONTATO,"
        " I.UNID, I.VR_TOTAL, I.OBS, P.COD_PED, P.DATA, P.COD_DIV, P.DT_ENTREGA, P.OBS,"
        " P.VOLUME, P.CXAPAL, P.NF, C.ENDERECO_E, C.NUMERO_E, C.BAIRRO_E, C.COMPLEMENTO_E,"
        " C.CEP_E, CE.DESCRICAO, C.UF_E, C.NUMERO, C.BAIRRO, C.COMPLEMENTO, C.CEP, CM.DESCRICAO,"
        " C.UF, P.SEQ_ENTREGA"
        " FROM PV_PEDIDO P"
        " JOIN PV_PED_ITEM I ON (I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED)"
        " LEFT JOIN CE_PRODUTOS PR ON (PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s +
            db.dialect().integerCode(u"I.COD_PROD"_s) +
            u")"
            " LEFT JOIN CE_CLASSES CL ON (CL.COD_EMP = PR.COD_EMP AND CL.COD_CLASSES = PR.CLASSE)"
            " LEFT JOIN TCLIENTES C ON (C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI)"
            " LEFT JOIN TCIDADES CM ON (CM.COD_EMP = C.COD_EMP AND CM.COD_CID = C.CIDADE)"
            " LEFT JOIN TCIDADES CE ON (CE.COD_EMP = C.COD_EMP AND CE.COD_CID = C.CIDADE_E)"
            " LEFT JOIN VD_VENDEDOR V ON (V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND)"
            " LEFT JOIN LG_ITINERARIO IT ON (IT.COD_EMP = C.COD_EMP AND IT.ITNCOD = C.ITNCOD)"
            " WHERE P.COD_EMP = ? AND P.COD_PED = ? AND I.ITEM = ? AND P.SITUACAO <> 'C'"
            " AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s,
        {PCOD_EMP, PCOD_PED, PITEM});
    db::RowSet rows;
    rows.columns = CamposFonteEtiqueta(0);
    if (q.next()) {
        const auto t = [&q](int i) { return textoCampo(q.value(i)); };
        rows.rows.append(QVariantList{
            t(0), t(1), t(2), t(3),
            !PPESO ? QVariant() : QVariant(ArredondaValor(*PPESO, 3)), t(4),
            t(5), t(6), t(7), t(8), q.value(9), q.value(10), q.value(11), t(12), t(13),
            q.value(14), t(15), t(16), t(17), t(18), t(19),
            ArredondaValor(q.value(20).toDouble(), 2), t(21), q.value(22), q.value(23),
            q.value(24), q.value(25), t(26), t(27), t(28), t(29), enderecoEntregaCliente(q, 30, 4),
            enderecoEntregaCliente(q, 31, 37), enderecoEntregaCliente(q, 32, 38), enderecoEntregaCliente(q, 33, 39),
            enderecoEntregaCliente(q, 34, 40), enderecoEntregaCliente(q, 35, 41), enderecoEntregaCliente(q, 36, 42),
            q.value(43)});
    }
    return rows;
}

db::RowSet PRC_ERP_PCP_PESQ_INFO_LAYOUT(db::Database &db, int COD_APONT, int COD_PROD)
{
    QSqlQuery q = db.exec(
        u"SELECT P.DESCRICAO, P.TMP_VIDA, P.UNID, E.RAZAO_SOCIAL, E.ENDERECO, E.NUMERO,"
        " E.COMPLEMENTO, E.BAIRRO, E.CIDADE, E.UF, P.CODBARRAS, P.PROCODBARPE, P.PROCODBAR,"
        " P.TEXTO_AUX1, P.TEXTO_AUX2, AP.DT_HR_APONT, AP.DOCUMENTO FROM CE_PRODUTOS P"
        " LEFT JOIN TEMPRESA E ON (E.COD_EMP = P.COD_EMP)"
        " LEFT JOIN PCP_APONTAMENTO_PRODUCAO AP ON (AP.COD_EMP = P.COD_EMP AND AP.COD_APONT = ?)"
        " WHERE P.COD_EMP = ? AND P.COD_PROD = ?"_s,
        {COD_APONT, db::currentCompany(), COD_PROD});
    db::RowSet rows;
    rows.columns = CamposFonteEtiqueta(1);
    if (q.next()) {
        const auto t = [&q](int i) { return textoCampo(q.value(i)); };
        // The record's day and document; a record without a document shows its number.
        const QVariant dia = q.value(15).isNull() ? QVariant(QMetaType(QMetaType::QDateTime))
                                                  : QVariant(q.value(15).toDateTime());
        const QVariant documento =
            q.value(16).toInt() > 0 ? QVariant(q.value(16).toInt()) : QVariant(COD_APONT);
        rows.rows.append(QVariantList{t(0), q.value(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8),
                                      t(9), dia, t(10), t(11), t(12), documento, t(13), t(14)});
    }
    return rows;
}

namespace {

void registerSeparadorFunction()
{
    db::ServerFunction f;
    f.name = u"fn_erp_separador"_s;
    f.argumentCount = 3;
    f.sqliteBody = [](const QVariantList &args) -> QVariant {
        return FN_ERP_SEPARADOR(args.value(0).toString(), args.value(1).toString(),
                                args.value(2).toInt());
    };
    f.postgresDefinition =
        u"CREATE OR REPLACE FUNCTION fn_erp_separador(p_texto TEXT, p_separador TEXT,"
        " p_parte INTEGER) RETURNS TEXT AS $$ SELECT CASE WHEN p_parte IS NULL OR p_parte < 1"
        " OR COALESCE(p_separador, '') = '' THEN '' ELSE"
        " split_part(COALESCE(p_texto, ''), p_separador, p_parte) END"
        " $$ LANGUAGE SQL IMMUTABLE"_s;
    db::registerServerFunction(f);
}

// Fields a design reads that the rows do not carry: a design bound to the wrong data stops.
void verificaCamposDesign(const report::ReportTemplate &design, const QStringList &colunas, int tipo)
{
    report::ReportTemplate copia = design;
    for (const report::ReportTemplate::BandRef &b : copia.bands())
        for (const report::BandItem &item : b.band->items)
            if (!item.field.isEmpty() && !colunas.contains(item.field.toUpper()))
                throw Error(u"O campo \"%1\" não existe na fonte de dados \"%2\"."_s.arg(
                    item.field, FonteDadosEtiqueta(tipo)));
}

const QString erroImpressaoEtiqueta =
    u"Erro ao imprimir etiqueta. Verifique impressora configurada. Msg.Original : "_s;

void imprimeEtiquetaNaTela(const DestinosEtiqueta &destinos, const report::Document &etiquetas,
                   const QString &titulo, const QString &mensagemErro)
{
    try {
        if (!destinos.tela)
            throw Error(u"nenhuma tela de visualização disponível."_s);
        destinos.tela(etiquetas, titulo);
    } catch (const std::exception &e) {
        MensagemSistema(mensagemErro + textoFalha(e), u"E"_s);
    }
}

} // namespace

void registerImpressaoEtiquetasFunctions()
{
    registerSeparadorFunction();
}

QString FN_ERP_SEPARADOR(const QString &texto, const QString &separador, int parte)
{
    if (parte < 1 || separador.isEmpty())
        return {};
    const QStringList partes = texto.split(separador);
    return parte <= partes.size() ? partes.at(parte - 1) : QString();
}

std::optional<int> LayoutEtiquetaDoTipo(db::Database &db, const QVariant &filial, int tipo)
{
    QString sql = u"SELECT COD_LAYOUT FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP = ?"
                  " AND TIPO_ETIQUETA = ?"_s;
    QVariantList valores{db::currentCompany(), tipo};
    if (!filial.isNull()) {
        sql += u" AND COD_DIV = ?"_s;
        valores << filial;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY COD_LAYOUT LIMIT 1"_s, valores);
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

LayoutEtiquetaCarregado CarregaLayoutEtiqueta(db::Database &db, int codLayout, int tipoRelatorio,
                                              int empresa)
{
    QSqlQuery q = db.exec(u"SELECT NOME_LAYOUT, TIPO_ETIQUETA, TEMPLATE FROM VD_LAYOUT_ETIQUETAS"
                          " WHERE COD_EMP = ? AND COD_LAYOUT = ?"_s,
                          {empresa > 0 ? empresa : db::currentCompany(), codLayout});
    if (!q.next())
        throw Error(u"Layout de etiqueta %1 não encontrado."_s.arg(codLayout));
    LayoutEtiquetaCarregado l;
    l.codLayout = codLayout;
    l.nome = textoCampo(q.value(0));
    l.tipo = q.value(1).toInt();
    const QString design = QString::fromUtf8(q.value(2).toByteArray());
    if (design.trimmed().isEmpty())
        throw Error(u"O layout \"%1\" ainda não tem design gravado."_s.arg(l.nome));
    try {
        l.design = LeDesignEtiqueta(design, tipoRelatorio);
    } catch (const std::exception &e) {
        throw Error(u"O layout \"%1\" não pôde ser carregado: %2"_s.arg(l.nome, textoFalha(e)));
    }
    return l;
}

report::Document MontaEtiquetasLayout(const report::ReportTemplate &design, int tipo,
                                      const db::RowSet &dados, int copias)
{
    QStringList colunas = dados.columns;
    for (QString &c : colunas)
        c = c.toUpper();
    const qsizetype promoQtd = tipo == 3 ? dados.requireColumn(u"QTD_MIN_PROMO_QTD"_s) : -1;
    const qsizetype promoVlr = tipo == 3 ? dados.requireColumn(u"VLR_VENDA_PROMO_QTD"_s) : -1;
    if (tipo == 3)
        colunas << u"LINHA_PROMOCAO"_s;
    if (tipo == 4)
        colunas << u"DATA_HORA_IMPRESSAO"_s;
    verificaCamposDesign(design, colunas, tipo);
    const QDateTime agora = QDateTime::currentDateTime();
    std::vector<report::Row> linhas;
    for (const QVariantList &r : dados.rows) {
        report::Row row;
        for (qsizetype c = 0; c < dados.columns.size(); ++c)
            row.insert(dados.columns[c].toUpper(), r.value(c));
        if (tipo == 3)
            row.insert(u"LINHA_PROMOCAO"_s,
                       LinhaPromocaoGondola(r.value(promoQtd), r.value(promoVlr)));
        if (tipo == 4)
            row.insert(u"DATA_HORA_IMPRESSAO"_s, agora);
        for (int n = 0; n < std::max(1, copias); ++n)
            linhas.push_back(row);
    }
    if (tipo != 2)
        return report::runTemplate(design, linhas);
    // One label a run, so each one lands in its own column of the sheet.
    report::Document avulsas;
    avulsas.setup = design.page;
    for (const report::Row &row : linhas) {
        const report::Document uma = report::runTemplate(design, {row});
        avulsas.pages.insert(avulsas.pages.end(), uma.pages.begin(), uma.pages.end());
    }
    return FolhaQuatroColunas(avulsas);
}

QString ImpressoraEtiquetaUsuario(db::Database &db)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return textoCampo(db.scalar(u"SELECT CFG_PATHPRINTER_ETIQUETA FROM TUSUARIOS"
                           " WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                           {user.companyCode, user.userCode}));
}

void ImprimeEtiquetaPesoItem(db::Database &db, int filial, int pedido, int tipoEtiqueta,
                             const QString &destino, double peso, int item,
                             const DestinosEtiqueta &destinos)
{
    const std::optional<int> codLayout = LayoutEtiquetaDoTipo(db, filial, tipoEtiqueta);
    if (!codLayout)
        throw Error(u"Não existe layout de etiqueta do tipo %1 para a filial %2."_s.arg(tipoEtiqueta)
                        .arg(filial));
    const db::RowSet dados =
        PRC_ERP_CONS_ETIQUETA_PESOITEM(db, db::currentCompany(), pedido, item, peso);
    if (dados.isEmpty())
        throw Error(u"Item %1 do pedido %2 não encontrado!"_s.arg(item).arg(pedido));
    const QString d = destino.trimmed().toUpper();
    if (d != u"T"_s && d != u"I"_s)
        return;
    const LayoutEtiquetaCarregado layout = CarregaLayoutEtiqueta(db, *codLayout, 0);
    db::RowSet primeira = dados;
    primeira.rows = {dados.rows.first()};
    const report::Document etiqueta = MontaEtiquetasLayout(layout.design, 0, primeira);
    const QString erro =
        u"Erro ao imprimir etiqueta.Verifique impressora configurada. Msg.Original : "_s;
    if (d == u"T"_s) {
        imprimeEtiquetaNaTela(destinos, etiqueta, layout.nome, erro);
        return;
    }
    try {
        if (!destinos.impressora)
            throw Error(u"nenhuma impressora de etiquetas disponível."_s);
        destinos.impressora(etiqueta, ImpressoraEtiquetaUsuario(db));
    } catch (const std::exception &e) {
        MensagemSistema(erro + textoFalha(e), u"E"_s);
    }
}

void ImprimeEtiquetaApontamento(db::Database &db, int filial, int codApont, int codLayout,
                                int codProd, const DestinosEtiqueta &destinos)
{
    const bool existe = db.scalar(u"SELECT COUNT(*) FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP = ?"
                                  " AND COD_DIV = ? AND COD_LAYOUT = ?"_s,
                                  {db::currentCompany(), filial, codLayout})
                            .toInt() > 0;
    if (!existe)
        throw Error(u"Layout de etiqueta %1 não encontrado para a filial %2."_s.arg(codLayout)
                        .arg(filial));
    db::RowSet dados = PRC_ERP_PCP_PESQ_INFO_LAYOUT(db, codApont, codProd);
    if (dados.isEmpty())
        throw Error(u"Produto %1 do apontamento %2 não encontrado!"_s.arg(codProd).arg(codApont));
    dados.rows = {dados.rows.first()};
    const LayoutEtiquetaCarregado layout = CarregaLayoutEtiqueta(db, codLayout, 1);
    imprimeEtiquetaNaTela(destinos, MontaEtiquetasLayout(layout.design, 1, dados), layout.nome,
                  erroImpressaoEtiqueta);
}

db::RowSet ProdutosEtiquetaPersonalizada(db::Database &db, const FiltroEtiquetaProduto &filtro)
{
    QString sql = u"SELECT P.*"_s;
    for (const char *t : {"TEXTO_AUX1", "TEXTO_AUX2"})
        for (int n = 1; n <= 4; ++n)
            sql += u", FN_ERP_SEPARADOR(P.%1, '|', %2) AS %1_%3"_s.arg(QLatin1String(t))
                       .arg(n)
                       .arg(n, 2, 10, QLatin1Char('0'));
    sql += u" FROM CE_PRODUTOS P"_s;
    if (filtro.somenteEtiquetaveis)
        sql += u" JOIN CE_CLASSES CL ON (CL.COD_EMP = P.COD_EMP AND CL.COD_CLASSES = P.CLASSE"
               " AND CL.IMP_ETIQ = 'S')"_s;
    sql += u" WHERE P.COD_EMP = ?"_s;
    if (filtro.somenteEtiquetaveis)
        sql += u" AND P.INC_ICM = 'S'"_s;
    QVariantList valores{db::currentCompany()};
    if (!filtro.codigos.isEmpty()) {
        static const char *const colunas[] = {"COD_PROD", "CLASSE", "LOCALIZA", "FABRICANTE"};
        QStringList marcas;
        for (int c : filtro.codigos) {
            marcas << u"?"_s;
            valores << c;
        }
        sql += u" AND P.%1 IN (%2)"_s.arg(QLatin1String(colunas[int(filtro.por)]),
                                          marcas.join(u", "_s));
    }
    switch (filtro.ordem) {
    case FiltroEtiquetaProduto::Ordem::Codigo:
        sql += u" ORDER BY P.COD_PROD"_s;
        break;
    case FiltroEtiquetaProduto::Ordem::Descricao:
        sql += u" ORDER BY P.DESCRICAO, P.COD_PROD"_s;
        break;
    case FiltroEtiquetaProduto::Ordem::Classe:
        sql += u" ORDER BY P.CLASSE, P.COD_PROD"_s;
        break;
    case FiltroEtiquetaProduto::Ordem::Local:
        sql += u" ORDER BY P.LOCALIZA, P.COD_PROD"_s;
        break;
    case FiltroEtiquetaProduto::Ordem::Fabricante:
        sql += u" ORDER BY P.FABRICANTE, P.COD_PROD"_s;
        break;
    }
    QSqlQuery q = db.exec(sql, valores);
    return db::RowSet::fromQuery(q);
}

void ImprimeEtiquetaPersonalizada(db::Database &db, const FiltroEtiquetaProduto &filtro,
                                  int filial, const DestinosEtiqueta &destinos, int copias)
{
    const std::optional<int> codLayout = LayoutEtiquetaDoTipo(db, filial, 2);
    if (!codLayout) {
        MensagemSistema(u"Não existe um layout criado com modelo Tipo Etiqueta 2. Por favor,"
                        " efetue a criação em: Comercial - Vendas - Processos - Layout"
                        " Etiquetas."_s,
                        u"E"_s);
        return;
    }
    const LayoutEtiquetaCarregado layout = CarregaLayoutEtiqueta(db, *codLayout, 2);
    const db::RowSet produtos = ProdutosEtiquetaPersonalizada(db, filtro);
    try {
        imprimeEtiquetaNaTela(destinos, MontaEtiquetasLayout(layout.design, 2, produtos, copias),
                      layout.nome, erroImpressaoEtiqueta);
    } catch (const std::exception &e) {
        MensagemSistema(erroImpressaoEtiqueta + textoFalha(e), u"E"_s);
    }
}

AmostraEtiqueta AmostraPreviewEtiqueta(db::Database &db, int tipo)
{
    AmostraEtiqueta a;
    const int empresa = db::currentCompany();
    const auto nada = [&a](const QString &mensagem, const QString &tipoMensagem) {
        a.dados = {};
        a.mensagem = mensagem;
        a.tipoMensagem = tipoMensagem;
        return a;
    };
    if (tipo == 2) {
        QSqlQuery q = db.exec(u"SELECT P.* FROM CE_PRODUTOS P WHERE P.COD_EMP = ?"
                              " AND P.INC_ICM = 'S' ORDER BY P.COD_PROD LIMIT 1"_s,
                              {empresa});
        a.dados = db::RowSet::fromQuery(q);
        for (const QString &campo : CamposFonteEtiqueta(2)) {
            a.dados.columns << campo;
            for (QVariantList &r : a.dados.rows)
                r << campo;
        }
        if (a.dados.isEmpty())
            return nada(u"Não foi possível encontrar um produto ativo para exibição do preview"
                        " da etiqueta personalizada!"_s,
                        u"I"_s);
        return a;
    }
    if (tipo == 3) {
        QVariant produto;
        QString lista;
        try {
            QSqlQuery q = db.exec(u"SELECT P.COD_PROD, Q.COD_LSTPRC FROM CE_PRODUTOS P"
                                  " LEFT JOIN VD_LISTAPRECO_ITEMQTD Q ON (Q.COD_EMP = P.COD_EMP"
                                  " AND Q.COD_PROD = P.COD_PROD) WHERE P.COD_EMP = ?"
                                  " AND P.INC_ICM = 'S' ORDER BY P.COD_PROD LIMIT 1"_s,
                                  {empresa});
            if (!q.next())
                return nada(u"Não foi possível encontrar um produto ativo para exibição do"
                            " preview da etiqueta gôndola!"_s,
                            u"I"_s);
            produto = q.value(0);
            lista = textoCampo(q.value(1));
        } catch (const std::exception &e) {
            return nada(u"ERRO ao pesquisar um produto ativo para exibição do preview da"
                        " etiqueta gôndola!\rMsg.Original: "_s +
                            textoFalha(e),
                        u"E"_s);
        }
        try {
            a.dados = PRC_ERP_CONS_ETIQUETA_GONDOLA(db, {.PCOD_EMP = empresa,
                                                         .PCOD_PROD = produto.toInt(),
                                                         .PCOD_LSTPRC = lista,
                                                         .PTIPO = 1});
        } catch (const std::exception &e) {
            return nada(u"ERRO ao pesquisar dados do produto para exibição do preview da"
                        " etiqueta gôndola!\rMsg.Original: "_s +
                            textoFalha(e),
                        u"E"_s);
        }
        if (a.dados.isEmpty())
            return nada(u"Não foi possível encontrar detalhes de produto ativo para exibição do"
                        " preview da etiqueta gôndola!"_s,
                        u"I"_s);
        return a;
    }
    if (tipo == 4) {
        const QVariant pedido = db.scalar(
            u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND SITUACAO = 'F'"
            " AND COALESCE(NUMVENPDV, '') = '' AND COALESCE(VOLUME, '') <> ''"
            " ORDER BY DATA DESC, COD_PED DESC LIMIT 1"_s,
            {empresa});
        if (!pedido.isNull()) {
            db::TRyApplicationContextUserData user;
            db::TRyApplicationContext::GetUserData(user);
            a.dados = PRC_ERP_CONS_ETQVOLUMES_SEPAUT(db, empresa, pedido.toInt(), 2, user.name);
        }
        if (a.dados.isEmpty())
            return nada(u"Não foi possível encontrar detalhes de um pedido para exibição do"
                        " preview da etiqueta de Volumes Sep.Automatizada!"_s,
                        u"I"_s);
        return a;
    }
    return nada(u"Pré-visualização não disponível para este tipo de etiqueta."_s, u"I"_s);
}

} // namespace tarvo::logistics
