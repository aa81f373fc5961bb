#include "integrations/exportacao_frutap.h"

#include "framework/core/app_home.h"
#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;
using records::alpha;
using records::FieldSpec;
using records::numeric;

constexpr qsizetype kLote = 32;

QString marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << u"?"_s;
    return u"("_s + m.join(u',') + u")"_s;
}

QList<int> tiposDoTexto(const QString &texto)
{
    QList<int> out;
    for (const QString &parte : texto.split(u',')) {
        bool ok = false;
        const int c = parte.trimmed().toInt(&ok);
        out << (ok ? c : 0);
    }
    return out;
}

QString lista(const QList<int> &tipos)
{
    QStringList t;
    for (int c : tipos)
        t << QString::number(c);
    return t.join(u',');
}

ParametrosFrutap linha(const QSqlQuery &q)
{
    ParametrosFrutap p;
    p.encontrado = true;
    p.COD_DIV = q.value(0).toInt();
    p.COD_CLIENTE_FRUTAP = q.value(1).toInt();
    p.CNPJ_FRUTAP = q.value(2).toString().trimmed();
    p.CAMINHO_SALVAR_ARQUIVO = q.value(3).toString().trimmed();
    p.TIPOS_MOVTO_PADRAO = tiposDoTexto(q.value(4).toString());
    p.QTD_DIAS_PERIODO = q.value(5).toInt();
    return p;
}

const QString kColunas = u"COD_DIV, COD_CLIENTE_FRUTAP, CNPJ_FRUTAP, CAMINHO_SALVAR_ARQUIVO,"
                         " TIPOS_MOVTO_PADRAO, QTD_DIAS_PERIODO"_s;

bool temFornecedor(db::Database &db, int empresa, const QString &cnpj)
{
    return !cnpj.isEmpty()
           && db.scalar(u"SELECT COUNT(*) FROM TFORNECEDOR WHERE COD_EMP = ? AND CNPJ = ?"_s,
                        {empresa, cnpj})
                      .toInt() > 0;
}

} // namespace

QString NumeroImplicitoFrutap(double valor, int casas, int tamanho)
{
    const DecimalParts d = roundedDecimal(valor, casas);
    const QString digitos = d.integer + d.fraction;
    if (d.negative || digitos.size() > tamanho)
        throw Error(u"o valor %1 não cabe em %2 posições."_s.arg(shortestDecimalText(valor))
                        .arg(tamanho));
    return digitos.rightJustified(tamanho, u'0');
}

const records::RecordLayout &LayoutPedidoFrutap()
{
    static const records::RecordLayout l(
        u"Pedido Frutap"_s, 36,
        {alpha("TIPO", 1, 1), numeric("COD_PEDIDO", 2, 6), numeric("COD_CLIENTE", 8, 7),
         numeric("CNPJ", 15, 14), records::date("DATA_PEDIDO", 29, 8, "ddmmyyyy")});
    return l;
}

const records::RecordLayout &LayoutItemFrutap()
{
    static const records::RecordLayout l(
        u"Item Frutap"_s, 50,
        {alpha("TIPO", 1, 1), numeric("COD_PEDIDO", 2, 6), alpha("COD_PRODUTO", 8, 13),
         records::decimal("QUANTIDADE", 21, 15, 4), records::decimal("VAL_UNITARIO", 36, 15, 5)});
    return l;
}

QString ParametrosFrutap::cnpj() const
{
    return QString(CNPJ_FRUTAP).remove(QRegularExpression(u"[./-]"_s)).trimmed();
}

ParametrosFrutap LeParametrosFrutap(db::Database &db, int empresa, int filial)
{
    QSqlQuery q = db.exec(u"SELECT "_s + kColunas +
                              u" FROM VD_PARAM_FRUTAP WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, filial});
    if (q.next())
        return linha(q);
    ParametrosFrutap p;
    p.COD_DIV = filial;
    p.CAMINHO_SALVAR_ARQUIVO = homeFolder() + QDir::separator();
    p.TIPOS_MOVTO_PADRAO = {0};
    return p;
}

QList<ParametrosFrutap> ListaParametrosFrutap(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT "_s + kColunas +
                              u" FROM VD_PARAM_FRUTAP WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
                          {empresa});
    QList<ParametrosFrutap> out;
    while (q.next())
        out << linha(q);
    return out;
}

QString ConfereParametrosFrutap(db::Database &db, int empresa, const ParametrosFrutap &p,
                                std::optional<int> filialOriginal)
{
    QString linhas;
    const auto falha = [&](const QString &t) { linhas += u"\r\n"_s + t; };
    if (p.COD_DIV > 0 && (!filialOriginal || *filialOriginal != p.COD_DIV)
        && db.scalar(u"SELECT COUNT(*) FROM VD_PARAM_FRUTAP WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                     {empresa, p.COD_DIV})
                   .toInt() > 0)
        falha(u" - Já existe uma configuração para essa filial"_s);
    if (p.COD_DIV <= 0)
        falha(u" - Você deve selecionar uma Filial"_s);
    if (!temFornecedor(db, empresa, p.cnpj()))
        falha(u" - Não foi localizado um Fornecedor com o CNPJ da Frutap"_s);
    if (p.COD_CLIENTE_FRUTAP <= 0)
        falha(u" - O Código do Cliente Frutap é inválido"_s);
    if (p.QTD_DIAS_PERIODO < 0)
        falha(u" - A quantidade de dias do período é inválida"_s);
    if (p.CAMINHO_SALVAR_ARQUIVO.trimmed().isEmpty() || !QDir(p.CAMINHO_SALVAR_ARQUIVO).exists())
        falha(u" - A pasta indicada para salvar os arquivos não existe"_s);
    if (p.TIPOS_MOVTO_PADRAO.isEmpty())
        falha(u" - Você deve selecionar um Tipo de Movimento"_s);
    return linhas.isEmpty() ? QString() : u"Há problemas com os valores:\r\n"_s + linhas;
}

void GravaParametrosFrutap(db::Database &db, int empresa, const ParametrosFrutap &p,
                           std::optional<int> filialOriginal)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const QString problemas = ConfereParametrosFrutap(db, empresa, p, filialOriginal);
        if (!problemas.isEmpty())
            throw Error(problemas);
        const QVariantList v{p.COD_DIV, p.COD_CLIENTE_FRUTAP, p.CNPJ_FRUTAP.trimmed(),
                             p.CAMINHO_SALVAR_ARQUIVO.trimmed(), lista(p.TIPOS_MOVTO_PADRAO),
                             p.QTD_DIAS_PERIODO};
        if (filialOriginal)
            db.exec(u"UPDATE VD_PARAM_FRUTAP SET COD_DIV = ?, COD_CLIENTE_FRUTAP = ?,"
                    " CNPJ_FRUTAP = ?, CAMINHO_SALVAR_ARQUIVO = ?, TIPOS_MOVTO_PADRAO = ?,"
                    " QTD_DIAS_PERIODO = ? WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                    v + QVariantList{empresa, *filialOriginal});
        else
            db.exec(u"INSERT INTO VD_PARAM_FRUTAP (COD_DIV, COD_CLIENTE_FRUTAP, CNPJ_FRUTAP,"
                    " CAMINHO_SALVAR_ARQUIVO, TIPOS_MOVTO_PADRAO, QTD_DIAS_PERIODO, COD_EMP)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    v + QVariantList{empresa});
        tx.commit();
    });
}

QString ConfereFiltrosFrutap(db::Database &db, const FiltrosFrutap &f)
{
    QString linhas;
    QList<int> filiais;
    db::TRyFileExporter::GetCompanyDivisions(db, f.empresa, filiais);
    if (!filiais.contains(f.filial))
        linhas += u"\r\n - A Filial selecionada é inválida"_s;
    if (f.inicio > f.fim)
        linhas += u"\r\n - A Data Final não pode ser anterior a Data Inicial"_s;
    if (f.inicio > f.hoje)
        linhas += u"\r\n - A Data Inicial não pode ser posterior a data atual"_s;
    if (f.tipos.isEmpty())
        linhas += u"\r\n - É obrigatório selecionar um Tipo de Movimento"_s;
    return linhas.isEmpty() ? QString() : u"Há problemas na paremetrização:\r\n"_s + linhas;
}

TRyFrutapFileExporter::TRyFrutapFileExporter(db::Database &db, const FiltrosFrutap &filtros,
                                             QDateTime agora)
    : db::TRyFileExporter(&db), db_(db), filtros_(filtros), agora_(std::move(agora))
{
    const QString problemas = ConfereFiltrosFrutap(db, filtros);
    if (!problemas.isEmpty())
        throw Error(problemas);
    setParametersValidated(true);
}

std::unique_ptr<db::TRyFileExporterRegistryList> TRyFrutapFileExporter::GetFileStructure()
{
    auto lista = std::make_unique<db::TRyFileExporterRegistryList>();
    auto pedidos = std::make_unique<db::TRyFileExporterRegistry>(u"PEDIDOS"_s);
    for (const FieldSpec &f : LayoutPedidoFrutap().fields())
        pedidos->AddField(QString::fromLatin1(f.name.data(), qsizetype(f.name.size())), f.length);
    pedidos->AddField(u"OBSERVACAO"_s, 255, false);
    auto itens = std::make_unique<db::TRyFileExporterRegistry>(u"ITENS"_s);
    for (const FieldSpec &f : LayoutItemFrutap().fields())
        itens->AddField(QString::fromLatin1(f.name.data(), qsizetype(f.name.size())), f.length);
    db::TRyFileExporterRegistry &p = lista->Add(std::move(pedidos));
    p.Details().AddDetail(std::move(itens), {u"COD_PEDIDO"_s});
    return lista;
}

std::unique_ptr<db::TRyFileExporterDatasetList> TRyFrutapFileExporter::GetData()
{
    const FiltrosFrutap &f = filtros_;
    const ParametrosFrutap par = LeParametrosFrutap(db_, f.empresa, f.filial);
    auto pedidos = std::make_unique<db::Dataset>(&db_);
    pedidos->addFieldDef(u"TIPO"_s, db::FieldType::String, 1);
    pedidos->addFieldDef(u"COD_PEDIDO"_s, db::FieldType::LargeInt);
    pedidos->addFieldDef(u"COD_CLIENTE"_s, db::FieldType::LargeInt);
    pedidos->addFieldDef(u"CNPJ"_s, db::FieldType::String, 20);
    pedidos->addFieldDef(u"DATA_PEDIDO"_s, db::FieldType::DateTime);
    pedidos->addFieldDef(u"OBSERVACAO"_s, db::FieldType::String, 4000);
    pedidos->CreateDataSet();
    QVariantList v{f.empresa, f.filial, f.inicio, f.fim.addDays(1)};
    QString sql = u"SELECT P.COD_PED, C.CNPJ, P.DATA, P.OBS FROM PV_PEDIDO P"
                  " JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV"
                  " JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                  " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.SITUACAO = 'F'"
                  " AND P.DATA >= ? AND P.DATA < ?"_s;
    if (!f.tipos.contains(0)) {
        sql += u" AND P.TIPO_MOVTO IN "_s + marcas(f.tipos.size());
        for (int t : f.tipos)
            v << t;
    }
    QSqlQuery q = db_.exec(sql + u" ORDER BY P.COD_PED"_s, v);
    QList<int> codigos;
    while (q.next()) {
        pedidos->Append();
        pedidos->FieldByName(u"TIPO"_s).SetValue(u"P"_s);
        pedidos->FieldByName(u"COD_PEDIDO"_s).SetValue(q.value(0).toLongLong());
        pedidos->FieldByName(u"COD_CLIENTE"_s).SetValue(qlonglong(par.COD_CLIENTE_FRUTAP));
        pedidos->FieldByName(u"CNPJ"_s).SetValue(q.value(1).toString().trimmed());
        pedidos->FieldByName(u"DATA_PEDIDO"_s).SetValue(q.value(2).toDateTime());
        pedidos->FieldByName(u"OBSERVACAO"_s).SetValue(q.value(3).toString());
        pedidos->Post();
        codigos << q.value(0).toInt();
    }
    auto itens = std::make_unique<db::Dataset>(&db_);
    itens->addFieldDef(u"TIPO"_s, db::FieldType::String, 1);
    itens->addFieldDef(u"COD_PEDIDO"_s, db::FieldType::LargeInt);
    itens->addFieldDef(u"COD_PRODUTO"_s, db::FieldType::String, 60);
    itens->addFieldDef(u"QUANTIDADE"_s, db::FieldType::Float);
    itens->addFieldDef(u"VAL_UNITARIO"_s, db::FieldType::Float);
    itens->CreateDataSet();
    const QVariant fornecedor =
        par.cnpj().isEmpty()
            ? QVariant()
            : db_.scalar(u"SELECT MIN(COD_FORN) FROM TFORNECEDOR WHERE COD_EMP = ? AND CNPJ = ?"_s,
                         {f.empresa, par.cnpj()});
    for (qsizetype i = 0; !fornecedor.isNull() && i < codigos.size(); i += kLote) {
        const QList<int> parte = codigos.mid(i, kLote);
        QVariantList vi{fornecedor, f.empresa};
        for (int c : parte)
            vi << c;
        QSqlQuery qi = db_.exec(
            u"SELECT I.COD_PED, R.COD_PROD_FORN, I.QTD, I.VR_UNIT FROM PV_PED_ITEM I"
            " JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED"
            " LEFT JOIN CC_REL_PROD_FORN R ON R.COD_EMP = I.COD_EMP AND R.COD_DIV = P.COD_DIV"
            " AND R.COD_PROD = CAST(I.COD_PROD AS INTEGER) AND R.COD_FORN = ?"
            " WHERE I.COD_EMP = ? AND I.COD_PED IN "_s +
                marcas(parte.size()) + u" ORDER BY I.COD_PED, I.ITEM"_s,
            vi);
        while (qi.next()) {
            itens->Append();
            itens->FieldByName(u"TIPO"_s).SetValue(u"I"_s);
            itens->FieldByName(u"COD_PEDIDO"_s).SetValue(qi.value(0).toLongLong());
            itens->FieldByName(u"COD_PRODUTO"_s)
                .SetValue(qi.value(1).isNull() ? u"0"_s : qi.value(1).toString().trimmed());
            itens->FieldByName(u"QUANTIDADE"_s).SetValue(qi.value(2).toDouble());
            itens->FieldByName(u"VAL_UNITARIO"_s).SetValue(qi.value(3).toDouble());
            itens->Post();
        }
    }
    auto dados = std::make_unique<db::TRyFileExporterDatasetList>();
    dados->AddDataset(u"PEDIDOS"_s, std::move(pedidos));
    dados->AddDataset(u"ITENS"_s, std::move(itens));
    return dados;
}

QString TRyFrutapFileExporter::FormatStringValue(const db::TRyFileExporterField &field,
                                                 const QString &value)
{
    if (field.fieldName == u"OBSERVACAO") {
        // The whole note ends the order line; the exchange takes up to the field's size, and a
        // longer note (a handheld's note and the customer's may reach 301) is refused, never cut.
        const QString nota = value.trimmed();
        if (nota.size() > field.size)
            throw Error(u"Pedido %1: a observação tem %2 caracteres; o campo OBSERVACAO aceita %3."_s
                            .arg(pedido_)
                            .arg(nota.size())
                            .arg(field.size));
        return nota;
    }
    if (field.fieldName == u"CNPJ") {
        if (value.size() > field.size)
            throw Error(u"Pedido %1: o CNPJ %2 não cabe no campo CNPJ de %3 posições."_s
                            .arg(pedido_).arg(value).arg(field.size));
        return FitToSize(field, value, u'0', false);
    }
    return FitToSize(field, value, u' ', true);
}

QString TRyFrutapFileExporter::FormatIntegerValue(const db::TRyFileExporterField &field,
                                                  qint64 value)
{
    QString digitos = QString::number(value);
    if (field.fieldName == u"COD_PEDIDO") {
        pedido_ = value;
        // The exchange takes the order's last six digits.
        return digitos.right(field.size).rightJustified(field.size, u'0');
    }
    if (value < 0 || digitos.size() > field.size)
        throw Error(u"Pedido %1: o valor %2 não cabe no campo %3 de %4 posições."_s.arg(pedido_)
                        .arg(digitos, field.fieldName)
                        .arg(field.size));
    return digitos.rightJustified(field.size, u'0');
}

QString TRyFrutapFileExporter::FormatFloatValue(const db::TRyFileExporterField &field,
                                                double value)
{
    const int casas = field.fieldName == u"VAL_UNITARIO" ? 5 : 4;
    try {
        return NumeroImplicitoFrutap(value, casas, field.size);
    } catch (const Error &e) {
        throw Error(u"Pedido %1, campo %2: %3"_s.arg(pedido_).arg(field.fieldName, e.message()));
    }
}

QString TRyFrutapFileExporter::FormatDateTimeValue(const db::TRyFileExporterField &,
                                                   const QDateTime &value)
{
    return value.isValid() ? value.toString(u"ddMMyyyy"_s) : u"00000000"_s;
}

QString TRyFrutapFileExporter::GetFileName()
{
    return u"Export_"_s + agora_.toString(u"dd-MM-yyyy_HH-mm-ss"_s) + u".frutap"_s;
}

jobs::JobOutcome GeraArquivoFrutap(db::Database &db, const FiltrosFrutap &filtros,
                                   const QDateTime &agora, db::TRyFileExporterValidate &resultado)
{
    jobs::Job job;
    job.titulo = u"Integração Frutap"_s;
    job.banco = &db;
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        controle.setStatus(u"Exportando..."_s);
        TRyFrutapFileExporter exportador(banco, filtros, agora);
        exportador.setProgressHandler([&](int, int maximo, const QString &, int posicao) {
            controle.setMaximum(maximo);
            if (posicao > controle.position())
                controle.advance(posicao - controle.position());
            controle.checkCancel();
        });
        resultado = exportador.GenerateFile(
            LeParametrosFrutap(banco, filtros.empresa, filtros.filial).CAMINHO_SALVAR_ARQUIVO);
    };
    return jobs::runJob(job);
}

} // namespace tarvo::integrations
