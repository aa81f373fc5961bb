#include "logistics/regras/impressao_damdfe.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/kelm_ini.h"
#include "framework/report/canvas.h"
#include "logistics/carga_por_mdfe.h"
#include "nfe/mdfe_routines.h"

#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

constexpr double kMargem = 6.35;
constexpr double kPolegada = 25.4;

QString emissao(const QVariant &tipo)
{
    return tipo.toInt() == 1 ? u"Normal"_s : u"Contingência"_s;
}

} // namespace

db::RowSet PRC_NFE_CONSMDFES(db::Database &db, const PRC_NFE_CONSMDFES_Args &args)
{
    const std::optional<QDate> inicio = args.PDT_INICIAL;
    const std::optional<QDate> fim = args.PDT_FINAL;
    const int ini = args.PMDFE_INI;
    const int fin = args.PMDFE_FIM;
    const int serie = args.PMDFE_SERIE;
    const bool porNumero = ini != 0 || fin != 0 || serie != 0;
    // A span of numbers reads the manifests' numbers' index, a period the loads' dates: with
    // the company and the branch plain columns a database never analysed took the manifests'
    // situations index for them and read every load of the branch.
    const QString empresa = porNumero ? EmpresaCargaPorMDFe(u"R"_s) : u"R.COD_EMP"_s;
    const QString filial =
        inicio && fim ? db::columnLeadingNoIndex(db, u"R.MDFE_DIV"_s) : u"R.MDFE_DIV"_s;
    QString sql = u"SELECT R.MDFE_NUM, R.MDFE_SERIE AS SERIE, V.MODELO AS VEICULO, V.PLACA,"
                  " I.ITNDES AS ITINERARIO, R.DATA, R.ROMID, R.MDFE_TIPOEMISSAO"
                  " FROM LG_ROMANEIO R"
                  " LEFT JOIN LG_VEICULO V ON V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI"
                  " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = R.COD_EMP AND I.ITNCOD = R.ITNCOD"
                  " WHERE "_s +
                  empresa + u" = ? AND "_s + filial +
                  u" = ? AND R.MDFE_PROTOCOLO IS NOT NULL"
                  " AND COALESCE(R.MDFE_DAMDFE_IMPRESSO, 'N') = ?"_s;
    QVariantList params{args.PCOD_EMP, args.PCOD_DIV,
                        args.PREIMPRESSAO == u"S"_s ? u"S"_s : u"N"_s};
    if (inicio && fim) {
        sql += u" AND R.DATA >= ? AND R.DATA < ?"_s;
        params << QDateTime(*inicio, QTime(0, 0)) << QDateTime(fim->addDays(1), QTime(0, 0));
    }
    if (porNumero) {
        sql += u" AND R.MDFE_NUM >= ? AND R.MDFE_NUM <= ? AND R.MDFE_SERIE = ?"_s;
        params << ini << fin << QString::number(serie);
    }
    sql += u" ORDER BY R.MDFE_NUM"_s;
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows;
    rows.columns = QStringList{u"MDFE_NUM"_s,   u"SERIE"_s, u"VEICULO"_s, u"PLACA"_s,
                               u"ITINERARIO"_s, u"DATA"_s,  u"ROMID"_s,   u"TIPO_EMISSAO"_s};
    while (q.next()) {
        const QVariant data = q.value(5);
        rows.rows.append(
            {q.value(0), q.value(1).toString().left(3), q.value(2).toString().left(40), q.value(3),
             q.value(4), data.isNull() ? QString() : db::toDateTime(data).toString(u"dd/MM/yyyy"_s),
             q.value(6), emissao(q.value(7))});
    }
    return rows;
}

namespace {

// The key in groups of four, for reading.
QString chaveEmGrupos(const QString &chave)
{
    QStringList grupos;
    for (qsizetype i = 0; i < chave.size(); i += 4)
        grupos << chave.mid(i, 4);
    return grupos.join(u' ');
}

} // namespace

db::RowSet PRC_NFE_CONSMDFE_DAMDFE(db::Database &db, const PRC_NFE_CONSMDFE_DAMDFE_Args &args)
{
    const int company = args.PCOD_EMP;
    const int filial = args.PCOD_DIV;
    const int romid = args.PROMID;
    const QVariantList chaveRom{company, filial, args.PMDFE,
                                args.PSERIE, romid};
    QSqlQuery q = db.exec(
        u"SELECT D.RAZAO_SOCIAL, D.CNPJ, D.IE,"
        " COALESCE(D.ENDERECO, '') AS ENDERECO, D.BAIRRO,"
        " COALESCE(D.CIDADE, '') || ' - ' || COALESCE(D.UF, '') AS CID_UF, D.CEP,"
        " R.MDFE_SERIE, R.MDFE_NUM, R.DATAHORA_ENV_MDFE, R.MDFE_CHAVEACESSO, R.MDFE_PROTOCOLO,"
        " R.MDFE_DATA_PROTOCOLO, R.MDFE_QRCODE, V.PLACA, V.RNTRC,"
        " M.CPF, M.NOME AS CONDUTOR, R.CNPJ_FORN_VALEPEDAGIO, R.CNPJ_PAGADOR_VALEPEDAGIO,"
        " R.NUM_COMPRA_VALEPEDAGIO, R.INF_ADICIONAIS AS OBS, D.UF, R.MDFE_TIPOEMISSAO,"
        " R.MDFE_DH_CONTINGENCIA, R.MDFE_TIPOAMBIENTE"
        " FROM LG_ROMANEIO R"
        " LEFT JOIN TDIVISAO D ON D.COD_EMP = R.COD_EMP AND D.COD_DIV = R.MDFE_DIV"
        " LEFT JOIN LG_VEICULO V ON V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI"
        " LEFT JOIN LG_MOTORISTA M ON M.COD_EMP = R.COD_EMP AND M.COD_MOT = R.COD_MOT"
        " WHERE R.COD_EMP = ? AND R.MDFE_DIV = ? AND R.MDFE_NUM = ? AND R.MDFE_SERIE = ?"
        " AND R.ROMID = ?"_s,
        chaveRom);
    db::RowSet cabeca = db::RowSet::fromQuery(q);
    // The weight the manifest declares (qCarga): its invoices', from the same routine.
    cabeca.columns << u"PESO_BRUTO"_s;
    if (!cabeca.rows.isEmpty())
        cabeca.rows.first() << nfe::TotaisDaCargaMDFe(db, company, romid).pesoBruto;
    db::RowSet rows;
    rows.columns = cabeca.columns;
    rows.columns << u"MDFE_CHAVEACESSO_2"_s << u"QTD_NFE"_s << u"QTD_CTE"_s << u"UF_DESCAR"_s
                 << u"INFO_DOC"_s << u"INFO_UNID_TRANSP"_s << u"INFO_UNID_CARGA"_s
                 << u"TIPO_EMITENTE"_s;
    if (cabeca.rows.isEmpty()) {
        return rows;
    }
    // The documents: the load's invoices, else its CT-e.
    struct Documento {
        QString chave;
        QString uf;
    };
    QList<Documento> docs;
    QSqlQuery nf = db.exec(
        // CROSS JOIN keeps the load's documents first on SQLite, which on a database never
        // analysed would rather walk the branch's invoices.
        // The state the document goes to: the customer's, or on payment term 99 that of the
        // supplier whose code COD_CLI holds.
        u"SELECT N.NFE_CHAVEACESSO, COALESCE(FO.UF, C.UF) FROM LG_ROMANEIO_ITENS T"
        " CROSS JOIN NF_LANC N"
        " LEFT JOIN TCLIENTES C ON COALESCE(N.CPG, 0) <> 99 AND C.COD_EMP = N.COD_EMP"
        " AND C.COD_CLI = N.COD_CLI"
        " LEFT JOIN TFORNECEDOR FO ON N.CPG = 99 AND FO.COD_EMP = N.COD_EMP"
        " AND FO.COD_FORN = N.COD_CLI"
        // An item kept without its TIPO is one of the load's invoices all the same, as the
        // manifest lists it.
        " WHERE N.COD_EMP = T.COD_EMP AND N.COD_DIV = ? AND N.NF = T.COD_PED"
        " AND N.SERIE = T.SERIE AND T.COD_EMP = ? AND T.ROMID = ? AND T.TIPO_DOCTO = 'NF'"
        " AND COALESCE(T.TIPO, '0') IN ('0', '2')"
        " ORDER BY N.NF"_s,
        {filial, company, romid});
    while (nf.next())
        docs.append({nf.value(0).toString(), nf.value(1).toString()});
    const int tipoEmitente = docs.isEmpty() ? 1 : 2;
    if (docs.isEmpty()) {
        QSqlQuery ct = db.exec(u"SELECT CHAVE_ACESSO_CTE FROM LG_ROMANEIO_CTE"
                                     " WHERE COD_EMP = ? AND ROMID = ? ORDER BY CTE_ID"_s,
                                     {company, romid});
        while (ct.next())
            docs.append({ct.value(0).toString(), QString()});
    }
    const QVariantList &base = cabeca.rows.first();
    const QString chave = base.value(cabeca.requireColumn(u"MDFE_CHAVEACESSO"_s)).toString();
    const QString ufCarga = base.value(cabeca.requireColumn(u"UF"_s)).toString();
    for (const Documento &d : std::as_const(docs)) {
        QVariantList r = base;
        r << chaveEmGrupos(chave) << (tipoEmitente == 2 ? docs.size() : 0)
          << (tipoEmitente == 2 ? 0 : docs.size()) << (d.uf.isEmpty() ? ufCarga : d.uf)
          << ((tipoEmitente == 2 ? u"NF-e: "_s : u"CT-e: "_s) + d.chave).left(56) << QVariant()
          << QVariant() << tipoEmitente;
        rows.rows.append(r);
    }
    return rows;
}

namespace {

QString texto(const db::RowSet &d, const QString &coluna)
{
    return d.value(0, coluna).toString().trimmed();
}

QString dataHora(const db::RowSet &d, const QString &coluna)
{
    const QVariant v = d.value(0, coluna);
    return v.isNull() ? QString() : db::toDateTime(v).toString(u"dd/MM/yyyy HH:mm:ss"_s);
}

report::Font fonte(double tamanho, bool negrito = false)
{
    report::Font f;
    f.pointSize = tamanho;
    f.bold = negrito;
    return f;
}

// A titled box: the caption small on top, the value under it.
void campo(report::Canvas &c, double x, double y, double w, double h, const QString &titulo,
           const QString &valor)
{
    c.box(x, y, w, h);
    c.text(x + 1, y + 0.8, titulo, fonte(6));
    c.text(x + 1, y + 4, valor, fonte(8, true), report::Align::Left, w - 2);
}

struct Layout {
    bool qr = false;
    bool paisagem = false;
    double largura = 0; // content width
};

void blocoEmitente(report::Canvas &c, const db::RowSet &d, const Layout &l, const QImage &logo)
{
    const double x = kMargem;
    double y = kMargem;
    c.box(x, y, l.largura, 32);
    if (!logo.isNull())
        c.image(x + 2, y + 2, 28, 28, logo);
    const double tx = x + (logo.isNull() ? 2 : 32);
    c.text(tx, y + 2, (l.qr ? u"DAMDFE - "_s : u"DAMDFE"_s), fonte(11, true));
    c.text(tx, y + 8, u"Documento Auxiliar de Manifesto Eletrônico de Documentos Fiscais"_s,
           fonte(7));
    c.text(tx, y + 13, texto(d, u"RAZAO_SOCIAL"_s), fonte(9, true));
    c.text(tx, y + 18, texto(d, u"ENDERECO"_s) + u" - "_s + texto(d, u"BAIRRO"_s), fonte(7));
    c.text(tx, y + 22, texto(d, u"CID_UF"_s) + u"  CEP: "_s + texto(d, u"CEP"_s), fonte(7));
    c.text(tx, y + 26,
           u"CNPJ: "_s + texto(d, u"CNPJ"_s) + u"  IE: "_s + texto(d, u"IE"_s) + u"  RNTRC: "_s +
               texto(d, u"RNTRC"_s),
           fonte(7));
}

} // namespace

db::RowSet ConsultaMDFesParaImpressao(db::Database &db, int company, int filial,
                                      const FiltroDAMDFe &filtro)
{
    PRC_NFE_CONSMDFES_Args args{.PCOD_EMP = company,
                                .PCOD_DIV = filial,
                                .PREIMPRESSAO = filtro.reimpressao ? u"S"_s : u"N"_s};
    if (filtro.inicio.isValid() && filtro.fim.isValid()) {
        args.PDT_INICIAL = filtro.inicio;
        args.PDT_FINAL = filtro.fim;
    }
    int ini = 0;
    int fim = 0;
    int serie = 0;
    if (!filtro.numeroInicial.trimmed().isEmpty() && !filtro.numeroFinal.trimmed().isEmpty() &&
        !filtro.serie.trimmed().isEmpty()) {
        bool ok1 = false;
        bool ok2 = false;
        bool ok3 = false;
        ini = filtro.numeroInicial.trimmed().toInt(&ok1);
        fim = filtro.numeroFinal.trimmed().toInt(&ok2);
        serie = filtro.serie.trimmed().toInt(&ok3);
        if (!ok1 || !ok2 || !ok3)
            throw Error(u"'%1' não é um valor inteiro válido."_s.arg(
                !ok3 ? filtro.serie.trimmed()
                     : (!ok1 ? filtro.numeroInicial.trimmed() : filtro.numeroFinal.trimmed())));
    }
    args.PMDFE_INI = ini;
    args.PMDFE_FIM = fim;
    args.PMDFE_SERIE = serie;
    return PRC_NFE_CONSMDFES(db, args);
}

db::RowSet DadosImpressaoDAMDFe(db::Database &db, int company, int filial, int numero,
                                const QString &serie, int romid)
{
    return PRC_NFE_CONSMDFE_DAMDFE(db, {.PCOD_EMP = company,
                                        .PCOD_DIV = filial,
                                        .PMDFE = numero,
                                        .PSERIE = serie,
                                        .PROMID = romid});
}

ContagemDAMDFe ContaDocumentosDAMDFe(const db::RowSet &dados)
{
    const int linhas = static_cast<int>(dados.rows.size());
    if (dados.value(0, u"TIPO_EMITENTE"_s).toInt() == 2)
        return {linhas, 0};
    return {0, linhas};
}

void MarcaDAMDFeImpresso(db::Database &db, int company, int filial, int numero,
                         const QString &serie, int romid)
{
    db.exec(u"UPDATE LG_ROMANEIO SET MDFE_DAMDFE_IMPRESSO = 'S' WHERE COD_EMP = ? AND"
            " MDFE_DIV = ? AND MDFE_NUM = ? AND MDFE_SERIE = ? AND ROMID = ?"_s,
            {company, filial, numero, serie, romid});
}

QStringList TextoContingenciaDAMDFe(const QDateTime &entrada, bool paisagem)
{
    const QString data = entrada.toString(u"dd/MM/yyyy HH:mm"_s);
    if (paisagem)
        return {u"Impressão em contingência. Obrigatória a autorização em 7 dias"_s,
                u"após esta impressão ("_s + data + u")"_s};
    return {u"Impressão em contingência. Obrigatória a autorização em 7 dias após esta "
            "impressão ("_s +
            data + u")"_s};
}

QString EnderecoConsultaDAMDFe()
{
    const db::KelmIni ini = db::KelmIni::load(homePath(u"KELM.INI"_s));
    return ini.readString(u"MDFE"_s, u"URL_CONSULTA_DAMDFE"_s, QString()).trimmed();
}

report::Document MontaDAMDFe(const db::RowSet &dados, const OpcoesDAMDFe &opcoes)
{
    Layout l;
    l.qr = !texto(dados, u"MDFE_QRCODE"_s).isEmpty();
    l.paisagem = opcoes.tipoImpressao != 0;
    const report::Orientation o =
        l.paisagem ? report::Orientation::Landscape : report::Orientation::Portrait;
    report::Canvas c(report::PageSetup::a4(o).margins(kMargem, kMargem, kMargem, kMargem));
    l.largura = c.setup().contentWidthMm();
    c.newPage();
    QImage logo;
    if (!opcoes.logotipo.trimmed().isEmpty() && QFileInfo::exists(opcoes.logotipo.trimmed()))
        logo.load(opcoes.logotipo.trimmed());
    blocoEmitente(c, dados, l, logo);

    const ContagemDAMDFe n = ContaDocumentosDAMDFe(dados);
    const bool normal = dados.value(0, u"MDFE_TIPOEMISSAO"_s).toInt() == 1;
    const bool contingenciaQr = dados.value(0, u"MDFE_TIPOEMISSAO"_s).toInt() == 2;
    const QString chave = texto(dados, u"MDFE_CHAVEACESSO"_s);
    const double x = kMargem;
    double y = kMargem + 34;
    const double w = l.largura;
    const double col = w / 6;

    c.text(x, y, l.qr ? u"Modelo Rodoviário de Carga"_s : u"Modal Rodoviário de Carga"_s,
           fonte(9, true));
    y += 6;
    campo(c, x, y, col, 10, u"Modelo"_s, u"58"_s);
    campo(c, x + col, y, col, 10, u"Série"_s, texto(dados, u"MDFE_SERIE"_s));
    campo(c, x + 2 * col, y, col, 10, u"Número"_s, texto(dados, u"MDFE_NUM"_s));
    campo(c, x + 3 * col, y, col, 10, u"FL"_s, u"1/1"_s);
    campo(c, x + 4 * col, y, 2 * col, 10,
          l.qr ? u"Data e Hora de Emissão"_s : u"Data e Hora da Emissão"_s,
          dataHora(dados, u"DATAHORA_ENV_MDFE"_s));
    y += 11;
    campo(c, x, y, col, 10, u"UF Carreg."_s, texto(dados, u"UF"_s));
    campo(c, x + col, y, col, 10, u"UF Descarreg."_s, texto(dados, u"UF_DESCAR"_s));
    campo(c, x + 2 * col, y, col, 10, l.qr ? u"Qtd. CTe"_s : u"Qtd. CT-e"_s,
          QString::number(n.cte));
    campo(c, x + 3 * col, y, col, 10, l.qr ? u"Qtd. NFe"_s : u"Qtd. NF-e"_s,
          QString::number(n.nfe));
    campo(c, x + 4 * col, y, 2 * col, 10, u"Peso Total (Kg)"_s,
          formatFloat(dados.value(0, u"PESO_BRUTO"_s).toDouble(), 2));
    y += 12;

    c.text(x, y, u"CONTROLE DO FISCO"_s, fonte(7, true));
    report::Element &barras = c.barcode(x, y + 4, w * 0.6, 9, report::BarcodeType::Code128, chave);
    barras.barcodeText = false;
    // the QR layout's key is all set C; the bar-code layout leaves the subsets to the encoder
    barras.barcodeOptions.code128SetC = l.qr;
    c.text(x, y + 13.5, l.qr ? u"Chave de Acesso"_s : u"CHAVE DE ACESSO"_s, fonte(6));
    c.text(x, y + 16, texto(dados, u"MDFE_CHAVEACESSO_2"_s), fonte(9, true));
    if (l.qr) {
        const double lado = contingenciaQr ? 40 * 0.4 : 40;
        report::Element &qr = c.barcode(x + w - lado, y, lado, lado, report::BarcodeType::Qr,
                                        texto(dados, u"MDFE_QRCODE"_s));
        qr.barcodeText = false;
        qr.barcodeOptions.qrErrorCorrection = 2; // M
        // The URL alone: a byte-order mark in front makes readers decode it without the key.
        qr.barcodeOptions.utf8ByteOrderMark = false;
        c.text(x, y + 25, u"Consulte em "_s + opcoes.consulteEm, fonte(7));
    }
    y += 30;

    const bool mostraProtocolo = l.qr ? !(contingenciaQr && l.paisagem) : normal;
    if (mostraProtocolo)
        campo(c, x, y, w, 10,
              l.qr ? u"Protocolo de Autorização"_s : u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s,
              texto(dados, u"MDFE_PROTOCOLO"_s) + u"  "_s +
                  dataHora(dados, u"MDFE_DATA_PROTOCOLO"_s));
    if (!l.qr && !normal) {
        const QDateTime entrada = db::toDateTime(dados.value(0, u"MDFE_DH_CONTINGENCIA"_s));
        const QStringList linhas = TextoContingenciaDAMDFe(entrada, l.paisagem);
        if (l.paisagem) {
            c.text(kMargem + 6.7917 * kPolegada, kMargem + 1.6667 * kPolegada, linhas[0],
                   fonte(8, true));
            c.text(kMargem + 6.7917 * kPolegada, kMargem + 1.8125 * kPolegada, linhas[1],
                   fonte(8, true));
        } else {
            c.text(kMargem + 0.0833 * kPolegada, kMargem + 3.3333 * kPolegada, linhas[0],
                   fonte(8, true));
        }
    }
    if (l.qr && contingenciaQr) {
        c.text(x, y + 11, u"EMISSÃO EM CONTIGÊNCIA :"_s, fonte(8, true));
        c.text(x + 45, y + 11, u"Obrigatória a Autorização"_s, fonte(8));
        c.text(x + 85, y + 11,
               u"em 168 horas após esta emissão "_s + dataHora(dados, u"DATAHORA_ENV_MDFE"_s),
               fonte(8));
    }
    if (dados.value(0, u"MDFE_TIPOAMBIENTE"_s).toInt() == 2 && l.qr)
        c.text(x, y + 15, u"EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO – SEM VALOR FISCAL"_s,
               fonte(10, true));
    y += 20;

    c.text(x, y, u"Veículo"_s, fonte(8, true));
    campo(c, x, y + 4, col, 10, u"Placa"_s, texto(dados, u"PLACA"_s));
    campo(c, x + col, y + 4, col, 10, u"RNTRC"_s, texto(dados, u"RNTRC"_s));
    c.text(x + 2 * col, y, u"Condutor"_s, fonte(8, true));
    campo(c, x + 2 * col, y + 4, col, 10, u"CPF"_s, texto(dados, u"CPF"_s));
    campo(c, x + 3 * col, y + 4, 3 * col, 10, u"Nome"_s, texto(dados, u"CONDUTOR"_s));
    y += 16;
    c.text(x, y, u"Vale Pedágio"_s, fonte(8, true));
    campo(c, x, y + 4, 2 * col, 10, u"Responsável CNPJ"_s,
          texto(dados, u"CNPJ_PAGADOR_VALEPEDAGIO"_s));
    campo(c, x + 2 * col, y + 4, 2 * col, 10, l.qr ? u"Fornecedor CNPJ"_s : u"Fornecedora CNPJ"_s,
          texto(dados, u"CNPJ_FORN_VALEPEDAGIO"_s));
    campo(c, x + 4 * col, y + 4, 2 * col, 10, u"Nº Comprovante"_s,
          texto(dados, u"NUM_COMPRA_VALEPEDAGIO"_s));
    y += 16;
    c.text(x, y, l.qr ? u"Observações"_s : u"Observação"_s, fonte(8, true));
    c.text(x, y + 4, texto(dados, u"OBS"_s), fonte(7), report::Align::Left, w, 20);
    y += 26;
    if (l.qr && contingenciaQr) {
        c.text(x, y, u"Informações da Composição da Carga"_s, fonte(8, true));
        c.text(x, y + 4, u"Informações da unidade de Transporte"_s, fonte(7));
        c.text(x + w / 3, y + 4, u"Informações da unidade da carga"_s, fonte(7));
        c.text(x + 2 * w / 3, y + 4,
               u"Informações dos documentos fiscais vinculados ao manifesto"_s, fonte(7));
        y += 9;
        const qsizetype info = dados.requireColumn(u"INFO_DOC"_s);
        for (const QVariantList &r : dados.rows) {
            c.text(x + 2 * w / 3, y, r.value(info).toString(), fonte(6));
            y += 3.5;
        }
    }
    return c.takeDocument();
}

} // namespace tarvo::logistics
