#include "logistics/registro_entrega.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_set.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/report/band_report.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

report::Font fonte(double pt, bool bold = false)
{
    report::Font f;
    f.pointSize = pt;
    f.bold = bold;
    return f;
}

QVariant dia(const QVariant &v)
{
    if (v.isNull())
        return QVariant(QMetaType(QMetaType::QDate));
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        const QDateTime h = QDateTime::fromString(t.left(19), Qt::ISODate);
        return h.isValid() ? h.date() : QDate::fromString(t.left(10), Qt::ISODate);
    }
    return v.toDate();
}

struct Layout {
    int codLayout = 0;
    QString nome;
};

// The branch's layout, else the company's of the lowest code.
Layout layoutDaFilial(db::Database &db, int company, int filial)
{
    for (const bool daFilial : {true, false}) {
        QSqlQuery q = db.exec(daFilial ? u"SELECT COD_LAYOUT, NOME_LAYOUT FROM LG_LAYOUT_REG_ENTREGAS"
                                         " WHERE COD_EMP = ? AND COD_DIV = ?"
                                         " ORDER BY COD_LAYOUT"_s
                                       : u"SELECT COD_LAYOUT, NOME_LAYOUT FROM LG_LAYOUT_REG_ENTREGAS"
                                         " WHERE COD_EMP = ? ORDER BY COD_LAYOUT"_s,
                              daFilial ? QVariantList{company, filial} : QVariantList{company});
        if (q.next())
            return {q.value(0).toInt(), q.value(1).toString()};
    }
    throw Error(u"Não há layout de Registro de Entregas cadastrado para a empresa."_s);
}

report::ReportTemplate modeloDoLayout(db::Database &db, int company, const QString &nome)
{
    QSqlQuery q = db.exec(u"SELECT TEMPLATE FROM LG_LAYOUT_REG_ENTREGAS WHERE COD_EMP = ?"
                          " AND NOME_LAYOUT = ? ORDER BY COD_LAYOUT"_s,
                          {company, nome});
    const QByteArray texto = q.next() ? q.value(0).toByteArray() : QByteArray();
    // a layout not designed yet prints the built-in sheet
    if (texto.trimmed().isEmpty())
        return ModeloRegistroEntregaPadrao();
    try {
        return report::templateFromText(QString::fromUtf8(texto));
    } catch (const std::exception &e) {
        throw Error(u"Layout de Registro de Entregas \"%1\": %2"_s.arg(nome, errorMessage(e)));
    }
}

std::vector<report::Row> linhasRegistro(const db::RowSet &rs)
{
    std::vector<report::Row> linhas;
    for (qsizetype i = 0; i < rs.size(); ++i) {
        report::Row r;
        for (qsizetype c = 0; c < rs.columns.size(); ++c)
            r.insert(rs.columns.at(c), rs.rows.at(i).value(c));
        linhas.push_back(std::move(r));
    }
    return linhas;
}

} // namespace

namespace {

// The invoice's company and branch as a statement naming it by its whole key writes them (as
// invoicing/nota_por_numero.h does): expressions on PostgreSQL, so that never analysed the read
// goes by COD_LANC's own index, not through an index led by the company that walks the branch.
QString empresaDaNota(const db::Database &db)
{
    return db::columnLeadingNoIndex(db, u"N.COD_EMP"_s);
}

QString filialDaNota(const db::Database &db)
{
    return db::columnLeadingNoIndex(db, u"N.COD_DIV"_s);
}

} // namespace

void PRC_ERP_RETORNO_IMPRESSAO_REG_ENTREGAS(db::Database &db,
                                            const PRC_ERP_RETORNO_IMPRESSAO_REG_ENTREGAS_Args &args)
{
    const int emp = args.PCOD_EMP, div = args.PCOD_DIV, layout = args.PCOD_LAYOUT;
    const qint64 lanc = args.PCOD_LANC;
    db::Transaction tx(db);
    const int novos = db.write(
        u"INSERT INTO LG_REG_ENTREGAS (COD_EMP, COD_DIV, COD_LANC, COD_CLI, TIPO_DOC, COD_LAYOUT,"
        " USUARIO_CAD, DATA_CAD) SELECT N.COD_EMP, N.COD_DIV, N.COD_LANC, N.COD_CLI, ?, ?, ?, ?"
        " FROM NF_LANC N WHERE "_s +
            empresaDaNota(db) + u" = ? AND "_s + filialDaNota(db) +
            u" = ? AND N.COD_LANC = ?"
            " AND NOT EXISTS (SELECT 1 FROM LG_REG_ENTREGAS R WHERE R.COD_EMP = N.COD_EMP"
        " AND R.COD_DIV = N.COD_DIV AND R.COD_LANC = N.COD_LANC)"_s,
        {args.PTIPO_DOC.trimmed(), layout, args.USUARIO_CAD.left(40), args.DATA_CAD, emp, div,
         lanc});
    if (novos > 0)
        db.write(u"INSERT INTO LG_REG_ENTREGAS_ITENS_CONFOR (COD_EMP, COD_DIV, COD_LANC, ITEM,"
                 " DESCRICAO) SELECT ?, ?, ?, I.CODIGO, I.DESCRICAO"
                 " FROM LG_LAYOUT_REG_ENTREGAS_ITENS I JOIN LG_LAYOUT_REG_ENTREGAS L"
                 " ON L.COD_EMP = I.COD_EMP AND L.COD_DIV = I.COD_DIV"
                 " AND L.COD_LAYOUT = I.COD_LAYOUT WHERE L.COD_EMP = ? AND L.COD_LAYOUT = ?"_s,
                 {emp, div, lanc, emp, layout});
    tx.commit();
}

// One row per procedure of the registration (one with ITEM_CONF null when the layout has
// none), with the invoice, its customer and branch, the store's answers and the column titles.
db::RowSet PRC_ERP_CONSINF_IMPRESSAO_REG_ENTREGAS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                  qint64 PCOD_LANC, const QString &PTIPO_DOC)
{
    const int emp = PCOD_EMP, div = PCOD_DIV;
    const qint64 lanc = PCOD_LANC;
    QSqlQuery q = db.exec(
        u"SELECT R.COD_EMP, R.COD_DIV, R.COD_LANC, R.COD_CLI, R.DT_CHEGADA, R.HR_CHEGADA,"
        " R.HR_SAIDA, R.DT_DESCARGA, R.HR_DESCARGA_INI, R.HR_DESCARGA_FIM, R.CONFERENTE_NOME,"
        " R.CONFERENTE_RG, C.ITEM AS ITEM_CONF, C.DESCRICAO, C.COLUNA1, C.COLUNA2, C.COLUNA3,"
        " CL.RAZAO_SOCIAL AS CLIENTE, D.RAZAO_SOCIAL AS FILIAL, N.NF,"
        " (SELECT MAX(RO.DATHORSAI) FROM LG_ROMANEIO_ITENS RI JOIN LG_ROMANEIO RO"
        " ON RO.COD_EMP = RI.COD_EMP AND RO.ROMID = RI.ROMID WHERE RI.COD_EMP = N.COD_EMP"
        " AND RI.COD_FIL = N.COD_DIV AND RI.TIPO_DOCTO = 'NF' AND RI.COD_PED = N.NF"
        " AND RI.SERIE = N.SERIE) AS DT_SAIDA,"
        " L.DESCRICAO1, L.DESCRICAO2, L.DESCRICAO3"
        " FROM LG_REG_ENTREGAS R"
        " JOIN NF_LANC N ON "_s +
            empresaDaNota(db) + u" = R.COD_EMP AND "_s + filialDaNota(db) +
            u" = R.COD_DIV AND N.COD_LANC = R.COD_LANC"
            " LEFT JOIN LG_REG_ENTREGAS_ITENS_CONFOR C ON C.COD_EMP = R.COD_EMP"
        " AND C.COD_DIV = R.COD_DIV AND C.COD_LANC = R.COD_LANC"
        " LEFT JOIN TCLIENTES CL ON CL.COD_EMP = R.COD_EMP AND CL.COD_CLI = R.COD_CLI"
        " LEFT JOIN TDIVISAO D ON D.COD_EMP = R.COD_EMP AND D.COD_DIV = R.COD_DIV"
        " LEFT JOIN LG_LAYOUT_REG_ENTREGAS L ON L.COD_EMP = R.COD_EMP"
        " AND L.COD_LAYOUT = R.COD_LAYOUT"
        " WHERE R.COD_EMP = ? AND R.COD_DIV = ? AND R.COD_LANC = ? AND R.TIPO_DOC = ?"
        " ORDER BY C.ITEM"_s,
        {emp, div, lanc, PTIPO_DOC.trimmed()});
    db::RowSet rs = db::RowSet::fromQuery(q);
    // dates as dates on both engines (SQLite hands a computed column back as text)
    for (const char *c : {"DT_SAIDA", "DT_CHEGADA", "DT_DESCARGA"}) {
        const qsizetype i = rs.requireColumn(QString::fromLatin1(c));
        for (QVariantList &linha : rs.rows)
            linha[i] = dia(linha[i]);
    }
    return rs;
}

namespace {

qint64 codLancDaNota(db::Database &db, int company, int filial, int nf, const QString &serie)
{
    // A numbered invoice through the numbered invoices' index, led by the number: never
    // analysed, an index led by the company read all the branch's invoices.
    const bool numerada = nf > 0;
    QSqlQuery q =
        db.exec(u"SELECT COD_LANC FROM NF_LANC WHERE "_s +
                    (numerada ? db::columnLeadingNoIndex(db, u"COD_EMP"_s) : u"COD_EMP"_s) +
                    u" = ? AND COD_DIV = ? AND NF = ? AND SERIE = ?"_s +
                    (numerada ? u" AND NF > 0"_s : QString()) + u" ORDER BY COD_LANC"_s,
                {company, filial, nf, serie});
    if (!q.next())
        throw Error(u"Nota fiscal %1 da filial %2 não encontrada para o Registro de Entregas."_s
                        .arg(nf)
                        .arg(filial));
    return q.value(0).toLongLong();
}

} // namespace

QString nomeLayoutRegistroPadrao()
{
    return u"REGISTRO DE ENTREGAS PADRAO"_s;
}

bool ExisteLayoutRegistroEntrega(db::Database &db, int company)
{
    return db.scalar(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS WHERE COD_EMP = ?"_s, {company})
               .toInt() > 0;
}

// The fields start a millimetre or more after their captions.
report::ReportTemplate ModeloRegistroEntregaPadrao()
{
    report::BandReport r(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    const double w = r.setup().contentWidthMm();
    const report::Font f8 = fonte(8), f8b = fonte(8, true);
    r.pageHeader()
        .height(78)
        .text(0, 0, u"Impressão:"_s, f8)
        .field(18, 0, 40, u"IMPRESSAO"_s, u"dd/MM/yyyy HH:mm"_s, report::Align::Left, f8)
        .pageNumber(w - 50, 0, 50, u"Página : %1 de %2"_s, report::Align::Right, f8)
        .text(0, 6, u"SISTEMA DE GESTÃO DE QUALIDADE"_s, fonte(11, true), report::Align::Center, w)
        .text(0, 12, u"REGISTRO DE ENTREGAS"_s, fonte(11, true), report::Align::Center, w)
        .field(0, 18, w, u"FILIAL"_s, QString(), report::Align::Center, f8b)
        .text(0, 24,
              u"O preenchimento dos campos abaixo fica sob responsabilidade da loja na hora do"
              " descarregamento"_s,
              f8)
        .box(0, 29, w, 36)
        .text(1, 30, u"Nome da Loja "_s, f8b)
        .field(24, 30, 108, u"CLIENTE"_s, QString(), report::Align::Left, f8)
        .text(135, 30, u"Data Prevista de entrega:"_s, f8b)
        .field(177.5, 30, w - 178.5, u"DT_SAIDA"_s, u"dd/MM/yyyy"_s, report::Align::Left, f8)
        .text(1, 37, u"Conferente da Loja: Nome:  "_s, f8b)
        .field(45, 37, 87, u"CONFERENTE_NOME"_s, QString(), report::Align::Left, f8)
        .text(135, 37, u"RG: "_s, f8b)
        .field(143, 37, 50, u"CONFERENTE_RG"_s, QString(), report::Align::Left, f8)
        .text(1, 44, u"NOTA FISCAL "_s, f8b)
        .field(24, 44, 40, u"NF"_s, QString(), report::Align::Left, f8)
        .text(1, 51, u"Data: "_s, f8b)
        .field(11, 51, 25, u"DT_CHEGADA"_s, u"dd/MM/yyyy"_s, report::Align::Left, f8)
        .text(40, 51, u"Horário de Chegada: "_s, f8b)
        .field(74, 51, 15, u"HR_CHEGADA"_s, QString(), report::Align::Left, f8)
        .text(95, 51, u"Horário de Saída: "_s, f8b)
        .field(124, 51, 15, u"HR_SAIDA"_s, QString(), report::Align::Left, f8)
        .text(1, 58, u"Data: "_s, f8b)
        .field(11, 58, 25, u"DT_DESCARGA"_s, u"dd/MM/yyyy"_s, report::Align::Left, f8)
        .text(40, 58, u"Horário de Descarga: "_s, f8b)
        .field(75, 58, 15, u"HR_DESCARGA_INI"_s, QString(), report::Align::Left, f8)
        .text(95, 58, u"Término da Descarga: "_s, f8b)
        .field(131, 58, 15, u"HR_DESCARGA_FIM"_s, QString(), report::Align::Left, f8)
        .text(0, 67, u"RELATÓRIO DE CONFORMIDADES E PROCEDIMENTOS"_s, fonte(9, true),
              report::Align::Center, w)
        .box(0, 73, w, 5)
        .text(1, 73.5, u"ITEM"_s, f8b)
        .text(12, 73.5, u"PROCEDIMENTOS"_s, f8b)
        .field(w - 75, 73.5, 25, u"DESCRICAO1"_s, QString(), report::Align::Center, f8b)
        .field(w - 50, 73.5, 25, u"DESCRICAO2"_s, QString(), report::Align::Center, f8b)
        .field(w - 25, 73.5, 25, u"DESCRICAO3"_s, QString(), report::Align::Center, f8b);
    r.detail()
        .height(5)
        .box(0, 0, w, 5)
        .field(1, 0.5, 10, u"ITEM_CONF"_s, QString(), report::Align::Left, f8)
        .field(12, 0.5, w - 88, u"DESCRICAO"_s, QString(), report::Align::Left, f8)
        .field(w - 75, 0.5, 25, u"COLUNA1"_s, QString(), report::Align::Center, f8)
        .field(w - 50, 0.5, 25, u"COLUNA2"_s, QString(), report::Align::Center, f8)
        .field(w - 25, 0.5, 25, u"COLUNA3"_s, QString(), report::Align::Center, f8);
    report::Band &s = r.summary();
    s.height(112)
        .text(0, 2,
              u"Caso a resposta do procedimento acima for NÃO, favor detalhar no quadro abaixo de"
              " NÃO CONFORMIDADE ou no campo OBSERVAÇÃO"_s,
              f8)
        .text(0, 6,
              u"bem como contatar o nosso setor de Atendimento ao Cliente. É de extrema importância"
              " mencionar a quantidade não recebida.   "_s,
              f8)
        .box(0, 11, w, 10)
        .text(1, 12, u"ITEM"_s, f8b)
        .text(12, 12, u"CÓDIGO"_s, f8b)
        .text(35, 12, u"DESCRIÇÃO DO PRODUTO"_s, f8b)
        .text(110, 12, u"QUANTIDADE"_s, f8b)
        .text(105, 16.5, u"NOTA FISCAL"_s, f8b)
        .text(128, 16.5, u"ENTREGUE"_s, f8b)
        .text(150, 12, u"CONSIDERAÇÕES"_s, f8b);
    for (int i = 0; i < 6; ++i)
        s.box(0, 21 + i * 5, w, 5).text(1, 21.5 + i * 5, QString::number(i + 1), f8);
    s.text(0, 53, u"OBSERVAÇÃO: "_s, f8b)
        .box(0, 57, w, 14)
        .text(0, 73,
              u"*Em CASO de não conformidade no ato da entrega digitalizar este documento e/ou"
              " tirar foto a encaminhar ao setor de Logística."_s,
              f8)
        .line(0, 86, 90, 86)
        .line(w - 90, 86, w, 86)
        .text(0, 87, u"Assinatura do Responsável da Loja pelo   recebimento:  "_s, f8)
        .text(w - 90, 87, u"Assinatura do Motorista  "_s, f8)
        .text(0, 91, u"Preenchimento deste documento  "_s, f8)
        .text(w - 90, 91, u"Preenchimento deste documento  "_s, f8)
        .text(0, 98, u"POR GENTILEZA PREENCHER E ENTREGAR COM O CANHOTO DA NOTA FISCAL AO"
                     " MOTORISTA!  "_s,
              f8b, report::Align::Center, w)
        .text(0, 103,
              u"Caso tenha alguma dúvida sobre como proceder em problemas durante a entrega,"
              " entrar em contato com o nosso Departamento de Logística."_s,
              f8);
    return report::ReportTemplate::fromReport(r);
}

QList<RegistroEntregaImpresso> ImpRegistroEntrega(db::Database &db, int company, int romId,
                                                  const QString &usuario,
                                                  const QDateTime &impressao)
{
    struct Nota {
        int filial, nf;
        QString serie;
    };
    QList<Nota> notas;
    {
        QSqlQuery q = db.exec(u"SELECT COD_FIL, COD_PED, SERIE, TIPO_DOCTO FROM VW_ERP_IMPROMANEIO"
                              " WHERE ROMID = ? AND COD_EMP = ? ORDER BY SEQ"_s,
                              {romId, company});
        while (q.next())
            if (q.value(3).toString().trimmed() == u"NF"_s)
                notas.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
    }
    QList<RegistroEntregaImpresso> folhas;
    db::Transaction tx(db);
    const QDateTime cadastro = db::DataHoraServidor(db);
    for (const Nota &n : std::as_const(notas)) {
        RegistroEntregaImpresso f;
        f.codFil = n.filial;
        f.nf = n.nf;
        const Layout layout = layoutDaFilial(db, company, n.filial);
        f.codLayout = layout.codLayout;
        f.nomeLayout = layout.nome;
        f.codLanc = codLancDaNota(db, company, n.filial, n.nf, n.serie);
        if (db.scalar(u"SELECT COUNT(*) FROM LG_REG_ENTREGAS WHERE COD_EMP = ? AND COD_DIV = ?"
                      " AND COD_LANC = ?"_s,
                      {company, n.filial, f.codLanc})
                .toInt() == 0)
            PRC_ERP_RETORNO_IMPRESSAO_REG_ENTREGAS(db, {.PCOD_EMP = company,
                                                        .PCOD_DIV = n.filial,
                                                        .PCOD_LANC = f.codLanc,
                                                        .PTIPO_DOC = u"NF"_s,
                                                        .PCOD_LAYOUT = layout.codLayout,
                                                        .USUARIO_CAD = usuario,
                                                        .DATA_CAD = cadastro});
        std::vector<report::Row> linhas = linhasRegistro(
            PRC_ERP_CONSINF_IMPRESSAO_REG_ENTREGAS(db, company, n.filial, f.codLanc, u"NF"_s));
        for (report::Row &l : linhas)
            l.insert(u"IMPRESSAO"_s, impressao);
        f.documento = report::runTemplate(modeloDoLayout(db, company, layout.nome), linhas);
        folhas.append(std::move(f));
    }
    tx.commit();
    return folhas;
}

void SemeiaLayoutRegistroEntrega(db::Database &db)
{
    QList<int> empresas;
    {
        QSqlQuery q = db.exec(u"SELECT E.COD_EMP FROM TEMPRESA E WHERE NOT EXISTS (SELECT 1"
                              " FROM LG_LAYOUT_REG_ENTREGAS L WHERE L.COD_EMP = E.COD_EMP)"
                              " ORDER BY E.COD_EMP"_s);
        while (q.next())
            empresas << q.value(0).toInt();
    }
    if (empresas.isEmpty())
        return;
    const QByteArray modelo = report::templateToText(ModeloRegistroEntregaPadrao()).toUtf8();
    for (const int empresa : std::as_const(empresas)) {
        const int codigo =
            db.scalar(u"SELECT COALESCE(MAX(COD_LAYOUT), 0) + 1 FROM LG_LAYOUT_REG_ENTREGAS"_s)
                .toInt();
        db.exec(u"INSERT INTO LG_LAYOUT_REG_ENTREGAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                " TEMPLATE, DESCRICAO1, DESCRICAO2, USUARIO_CAD, DATA_CAD) VALUES (?, 0, ?, ?, ?,"
                " 'SIM', 'NÃO', 'SISTEMA', ?)"_s,
                {empresa, codigo, nomeLayoutRegistroPadrao(), modelo, db::DataHoraServidor(db)});
    }
}

} // namespace tarvo::logistics
