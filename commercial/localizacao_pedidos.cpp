#include "commercial/localizacao_pedidos.h"

#include "framework/app/sql_filters.h"
#include "framework/core/errors.h"
#include "framework/core/map_page.h"
#include "framework/core/text_cleanup.h"
#include "framework/db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::commercial {

namespace {

// A code list where "000" (all) is ticked, or nothing is, restricts nothing.
bool restringe(const app::InListFilter &lista)
{
    return !lista.isEmpty() && !lista.values.contains(QVariant(0));
}

// Positions are stored as the handheld wrote them; either decimal separator is read.
double coordenada(const QVariant &valor)
{
    QString texto = valor.toString().trimmed();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = texto.toDouble(&ok);
    return ok ? v : 0.0;
}

QString enderecoPadrao(const QSqlQuery &q)
{
    return q.value(QStringLiteral("ENDERECO")).toString().trimmed() + QStringLiteral(",") +
           q.value(QStringLiteral("NUMERO")).toString().trimmed() + QStringLiteral(" - ") +
           q.value(QStringLiteral("BAIRRO")).toString().trimmed() + QStringLiteral(" - ") +
           q.value(QStringLiteral("NOME_CIDADE")).toString().trimmed();
}

QString dataHora(const QDateTime &quando)
{
    return quando.isValid() ? quando.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")) : QString();
}

// Both selections give the same columns, so that they form one list.
const char *const selecaoPedidos =
    "SELECT 'P' AS ORIGEM, P.COD_PED AS CODIGO, COALESCE(P.NF, 0) AS NF, P.COD_CLI,"
    " C.RAZAO_SOCIAL, C.NOME_FANTASIA, CAST(P.SITUACAO AS VARCHAR(20)) AS SITUACAO,"
    " V.NOME AS VENDEDOR, P.DATA, P.DT_ENTREGA, P.VR_PEDIDO, P.DT_CADASTRO_PDA,"
    " P.DT_SINCRONIZACAO_PDA, P.DT_CAPTURA_PDA, CAST(NULL AS VARCHAR(200)) AS MOT_N_VENDA,"
    " E.LATITUDE, E.LONGITUDE, E.ENDERECO_GPS, E.ENDERECO, E.NUMERO, E.BAIRRO,"
    " CI.DESCRICAO AS NOME_CIDADE"
    " FROM PV_PEDIDO P"
    " INNER JOIN PV_PEDIDO_ENDERECO E ON E.COD_EMP = P.COD_EMP AND E.COD_PED = P.COD_PED"
    " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
    " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
    " LEFT JOIN TCIDADES CI ON CI.COD_EMP = E.COD_EMP AND CI.COD_CID = E.CIDADE"
    " WHERE P.COD_EMP = ? AND E.LATITUDE IS NOT NULL AND E.LATITUDE <> ''";

const char *const selecaoNaoVendas =
    "SELECT 'N' AS ORIGEM, N.COD_MOTNVENDA_INT AS CODIGO, 0 AS NF, N.COD_CLI,"
    " C.RAZAO_SOCIAL, C.NOME_FANTASIA, CAST(NULL AS VARCHAR(20)) AS SITUACAO,"
    " V.NOME AS VENDEDOR, N.DATA_NVENDA AS DATA, N.DATA_NVENDA AS DT_ENTREGA,"
    " 0 AS VR_PEDIDO, N.S_DATA_NVENDA AS DT_CADASTRO_PDA, N.S_DATA_NVENDA AS"
    " DT_SINCRONIZACAO_PDA, N.S_DATA_NVENDA AS DT_CAPTURA_PDA, M.DESCRICAO AS MOT_N_VENDA,"
    " N.LATITUDE, N.LONGITUDE, N.GPS_ENDERECO AS ENDERECO_GPS, EC.ENDERECO, EC.NUMERO,"
    " EC.BAIRRO, CI.DESCRICAO AS NOME_CIDADE"
    " FROM PV_NAOVENDA N"
    " LEFT JOIN TCLIENTES C ON C.COD_EMP = N.COD_EMP AND C.COD_CLI = N.COD_CLI"
    " LEFT JOIN TCLIENTES_ENDERECOS EC ON EC.COD_EMP = N.COD_EMP AND EC.COD_CLI = N.COD_CLI"
    " AND EC.TIPO = 'E' AND EC.PADRAO = 'S'"
    " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = N.COD_EMP AND V.COD_VEND = N.COD_VEND"
    " LEFT JOIN VD_MOTIVONVENDA M ON M.COD_EMP = N.COD_EMP AND M.COD_MOT = N.COD_MOTIVO"
    " LEFT JOIN TCIDADES CI ON CI.COD_EMP = EC.COD_EMP AND CI.COD_CID = EC.COD_CID"
    " WHERE N.COD_EMP = ? AND N.LATITUDE IS NOT NULL AND N.LATITUDE <> ''"
    " AND N.LATITUDE <> '0'";

void emLista(QString &sql, QVariantList &params, const char *coluna, const app::InListFilter &lista)
{
    if (!restringe(lista))
        return;
    sql += QStringLiteral(" AND ") + QLatin1String(coluna) + QStringLiteral(" IN ") + lista.sql;
    params += lista.values;
}

void noPeriodo(QString &sql, QVariantList &params, const char *coluna,
               const FiltroLocalizacao &filtro)
{
    // Whole days, whatever the time of the stored moment; bound as dates, which also compare
    // right with moments stored without fractions of a second.
    sql += QStringLiteral(" AND ") + QLatin1String(coluna) + QStringLiteral(" >= ? AND ") +
           QLatin1String(coluna) + QStringLiteral(" < ?");
    params << filtro.dataInicial << filtro.dataFinal.addDays(1);
}

} // namespace

ChecagemLocalizacao ChecaFiltrosLocalizacao(const FiltroLocalizacao &filtro)
{
    using Foco = ChecagemLocalizacao::Foco;
    if (filtro.buscaPedidos() && !filtro.faturados && !filtro.abertos && !filtro.cancelados)
        return {QStringLiteral("Informe ao menos uma situação de pedido!"), Foco::Situacoes};
    const bool algumTipo = filtro.venda || filtro.naoVenda || filtro.ambos;
    if (algumTipo && filtro.dataFinal < filtro.dataInicial)
        return {QStringLiteral("A data inicial não pode ser maior que a data final!"),
                Foco::DataInicial};
    if (!algumTipo)
        return {QStringLiteral("Informe ao menos um tipo de informação!"), Foco::Tipos};
    return {};
}

QStringList SituacoesLocalizacao(bool faturados, bool abertos, bool cancelados)
{
    QStringList situacoes;
    if (faturados)
        situacoes << QStringLiteral("F");
    if (abertos)
        situacoes << QStringLiteral("A") << QStringLiteral("S") << QStringLiteral("P");
    if (cancelados)
        situacoes << QStringLiteral("C");
    return situacoes;
}

QString DescricaoSituacaoPedido(const QString &situacao)
{
    const QString s = situacao.trimmed();
    if (s == QLatin1String("F"))
        return QStringLiteral("Finalizado");
    if (s == QLatin1String("A"))
        return QStringLiteral("Aberto");
    if (s == QLatin1String("S"))
        return QStringLiteral("Em Separação");
    if (s == QLatin1String("P"))
        return QStringLiteral("Processo de Separação");
    if (s == QLatin1String("C"))
        return QStringLiteral("Cancelado");
    return s;
}

QList<LinhaLocalizacao> PesquisaLocalizacaoPedidos(db::Database &db,
                                                   const FiltroLocalizacao &filtro)
{
    const app::InListFilter vendedores = app::MontaFiltroVendedores(filtro.vendedores);
    const app::InListFilter cidades = app::MontaFiltroCidades(filtro.cidades);

    QStringList partes;
    QVariantList params;
    if (filtro.buscaPedidos()) {
        QString sql = QLatin1String(selecaoPedidos);
        params << filtro.empresa;
        if (filtro.filial > 0) {
            sql += QStringLiteral(" AND P.COD_DIV = ?");
            params << filtro.filial;
        }
        if (filtro.pedido > 0) {
            sql += QStringLiteral(" AND P.COD_PED = ?");
            params << filtro.pedido;
        }
        if (filtro.cliente > 0) {
            sql += QStringLiteral(" AND P.COD_CLI = ?");
            params << filtro.cliente;
        }
        emLista(sql, params, "P.COD_VEND", vendedores);
        emLista(sql, params, "C.CIDADE", cidades);
        noPeriodo(sql, params, filtro.porEntrega ? "P.DT_ENTREGA" : "P.DATA", filtro);
        const QStringList situacoes =
            SituacoesLocalizacao(filtro.faturados, filtro.abertos, filtro.cancelados);
        QStringList marcas;
        for (const QString &s : situacoes) {
            marcas << QStringLiteral("?");
            params << s;
        }
        sql += QStringLiteral(" AND P.SITUACAO IN (") + marcas.join(QLatin1Char(',')) +
               QLatin1Char(')');
        partes << sql;
    }
    if (filtro.buscaNaoVendas()) {
        QString sql = QLatin1String(selecaoNaoVendas);
        params << filtro.empresa;
        if (filtro.filial > 0) {
            sql += QStringLiteral(" AND N.COD_DIV = ?");
            params << filtro.filial;
        }
        if (filtro.cliente > 0) {
            sql += QStringLiteral(" AND N.COD_CLI = ?");
            params << filtro.cliente;
        }
        emLista(sql, params, "N.COD_VEND", vendedores);
        noPeriodo(sql, params, "N.DATA_NVENDA", filtro);
        partes << sql;
    }
    QList<LinhaLocalizacao> linhas;
    if (partes.isEmpty())
        return linhas;

    QSqlQuery q = db.exec(partes.join(QStringLiteral(" UNION ALL ")) +
                              QStringLiteral(" ORDER BY ORIGEM DESC, DATA, CODIGO"),
                          params);
    while (q.next()) {
        LinhaLocalizacao l;
        const bool naoVenda = q.value(QStringLiteral("ORIGEM")).toString() == QLatin1String("N");
        l.latitude = coordenada(q.value(QStringLiteral("LATITUDE")));
        l.longitude = coordenada(q.value(QStringLiteral("LONGITUDE")));
        // A visit without a position is no visit to show; "0.0" passes the text test above.
        if (naoVenda && l.latitude == 0.0)
            continue;
        l.tipo = naoVenda ? LinhaLocalizacao::tipoNaoVenda() : LinhaLocalizacao::tipoPedido();
        l.codPed = q.value(QStringLiteral("CODIGO")).toInt();
        l.nf = q.value(QStringLiteral("NF")).toInt();
        l.codCli = q.value(QStringLiteral("COD_CLI")).toInt();
        l.razaoSocial = q.value(QStringLiteral("RAZAO_SOCIAL")).toString();
        l.nomeFantasia = q.value(QStringLiteral("NOME_FANTASIA")).toString();
        l.situacao = naoVenda
                         ? QStringLiteral("NAO VENDA")
                         : DescricaoSituacaoPedido(q.value(QStringLiteral("SITUACAO")).toString());
        l.vendedor = q.value(QStringLiteral("VENDEDOR")).toString();
        l.data = db::toDateTime(q.value(QStringLiteral("DATA")));
        l.dtEntrega = db::toDateTime(q.value(QStringLiteral("DT_ENTREGA")));
        l.vrPedido = q.value(QStringLiteral("VR_PEDIDO")).toDouble();
        l.dtCadastroPda = db::toDateTime(q.value(QStringLiteral("DT_CADASTRO_PDA")));
        l.dtSincronizacaoPda = db::toDateTime(q.value(QStringLiteral("DT_SINCRONIZACAO_PDA")));
        l.dtCapturaPda = db::toDateTime(q.value(QStringLiteral("DT_CAPTURA_PDA")));
        l.motivoNaoVenda = q.value(QStringLiteral("MOT_N_VENDA")).toString();
        l.enderecoGps = RetiraAcentos(q.value(QStringLiteral("ENDERECO_GPS")).toString());
        l.enderecoPadrao = enderecoPadrao(q);
        linhas << l;
    }
    return linhas;
}

std::optional<CentroMapa> CentroMapaLocalizacao(const QList<LinhaLocalizacao> &linhas)
{
    QList<PontoMapa> pontos;
    for (const LinhaLocalizacao &l : linhas)
        if (l.selecionada)
            pontos.append({l.latitude, l.longitude});
    return CentroMapa::DosPontos(pontos);
}

QString ImagemMarcadorVenda()
{
    return QStringLiteral("marcador_venda.png");
}

QString ImagemMarcadorNaoVenda()
{
    return QStringLiteral("marcador_nao_venda.png");
}

QString InfoPontoMapa(const LinhaLocalizacao &l, int tipoExibicao)
{
    const QString br = QStringLiteral("<br>");
    const QString nome = (tipoExibicao == 1 ? l.razaoSocial : l.nomeFantasia).left(40);
    return l.tipo.toHtmlEscaped() + QStringLiteral(": ") + QString::number(l.codPed) + br +
           QStringLiteral("Cliente: ") + nome.toHtmlEscaped() + br +
           QStringLiteral("Endereço - GPS   : ") + l.enderecoGps.toHtmlEscaped() + br +
           QStringLiteral("Endereço - Padrão: ") + l.enderecoPadrao.toHtmlEscaped() + br +
           QStringLiteral("Vendedor: ") + l.vendedor.toHtmlEscaped() + br +
           QStringLiteral("Data Cadastro AFV: ") + dataHora(l.dtCadastroPda) + br +
           QStringLiteral("Data Sincronização AFV: ") + dataHora(l.dtSincronizacaoPda) + br +
           QStringLiteral("Data Captura ERP: ") + dataHora(l.dtCapturaPda) + br;
}

QStringList ChamadasMapaLocalizacao(const QList<LinhaLocalizacao> &linhas, const CentroMapa &centro,
                                    int tipoExibicao)
{
    // The centre goes as texts with "." as the decimal separator, whatever the locale.
    QStringList chamadas{ChamadaFuncaoMapa(
        QStringLiteral("CriaMapa"), {QString::number(centro.latitude, 'g', 12),
                                     QString::number(centro.longitude, 'g', 12), centro.zoom})};
    for (const LinhaLocalizacao &l : linhas) {
        if (!l.selecionada || l.latitude == 0.0)
            continue;
        chamadas << ChamadaFuncaoMapa(
            QStringLiteral("InserePontosMapa"),
            {l.latitude, l.longitude,
             l.naoVenda() ? ImagemMarcadorNaoVenda() : ImagemMarcadorVenda(),
             QStringLiteral("Pedido: ") + QString::number(l.codPed),
             InfoPontoMapa(l, tipoExibicao)});
    }
    return chamadas;
}

void GravaMapaLocalizacao(const QString &fileName, const QString &apiKey,
                          const QStringList &chamadas)
{
    GravaPaginaMapaComChamadas(fileName, apiKey, chamadas);
    const QFileInfo destino(fileName);

    // The markers are the program's own images, referred to by name from the page.
    for (const QString &imagem : {ImagemMarcadorVenda(), ImagemMarcadorNaoVenda()}) {
        QFile origem(QStringLiteral(":/mapa/") + imagem);
        const QString copia = destino.absoluteDir().filePath(imagem);
        QSaveFile saida(copia);
        if (!origem.open(QIODevice::ReadOnly) || !saida.open(QIODevice::WriteOnly) ||
            saida.write(origem.readAll()) < 0 || !saida.commit())
            throw Error(QStringLiteral("não foi possível gravar %1.").arg(copia));
    }
}

QString ChaveMapaEmpresa(db::Database &db, int empresa)
{
    return db
        .scalar(QStringLiteral("SELECT API_KEY_GOOGLE_MAPS FROM TPARAMETROS WHERE COD_EMP = ?"),
                {empresa})
        .toString()
        .trimmed();
}

} // namespace tarvo::commercial
