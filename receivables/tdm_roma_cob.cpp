#include "receivables/tdm_roma_cob.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "receivables/servicos_romaneio.h"

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;
using db::FieldKind;
using db::FieldType;

// Amounts of the receipt rows keep four places, as the spread of a batch leaves them, until the
// writer rounds them to cents.
constexpr int kEscalaValor = 4;
constexpr auto kFormatoValor = u"#,##0.00";
constexpr auto kFormatoData = u"dd/mm/yy";
constexpr auto kMascaraData = u"!99/99/00;1;_";

TdmRomaCob *programa = nullptr;

void campo(db::Dataset &d, const char *nome, FieldType tipo, int tamanho = 0)
{
    db::Field &f = d.addField(QString::fromLatin1(nome), tipo, FieldKind::Data, tamanho,
                              tipo == FieldType::Numeric ? kEscalaValor : -1);
    if (tipo == FieldType::Numeric)
        f.SetDisplayFormat(QString::fromUtf16(kFormatoValor));
    if (tipo == FieldType::Date) {
        f.SetDisplayFormat(QString::fromUtf16(kFormatoData));
        f.SetEditMask(QString::fromUtf16(kMascaraData));
    }
}

QVariant nulo(const QVariant &v)
{
    return v.isNull() ? QVariant() : v;
}

QVariant dataOuNulo(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant textoOuNulo(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

TdmRomaCob::TdmRomaCob(db::Database &connection)
    : adoqryRomaCobOcorr(connection), adoqryRomaCobCompo(connection),
      adoqryRomaCobIte(connection), adoqryExibirItens(connection), adoqryImpCob(connection),
      adoqryRomaCobRec(connection), adoqryRomaCobIteRec(connection),
      adoqryExibirItensRec(connection), adoqryImpFichaFinanc(connection),
      adoqryImpFichaFinancSint(connection), adoqryGeral(connection), adoqrySelect(connection),
      cdsTempCrRec(&connection, db::Dataset::Kind::Client),
      cdsTempCrPagto(&connection, db::Dataset::Kind::Client), db_(connection)
{
    adoqryRomaCobOcorr.setName(u"adoqryRomaCobOcorr"_s);
    adoqryRomaCobOcorr.setSql(u"SELECT * FROM CR_OCORRENCIAROMANEIO"_s);
    adoqryRomaCobOcorr.setUpdateTable(u"CR_OCORRENCIAROMANEIO"_s);
    adoqryRomaCobOcorr.addField(u"COD_ORM"_s, FieldType::Integer).SetDisplayLabel(u"Código"_s);
    adoqryRomaCobOcorr.addField(u"DESCRICAO"_s, FieldType::String, FieldKind::Data, 40)
        .SetDisplayLabel(u"Descrição"_s);
    adoqryRomaCobOcorr.addField(u"COD_EMP"_s, FieldType::Integer).SetVisible(false);

    const auto tabela = [](db::Dataset &d, const QString &nome, const QString &table) {
        d.setName(nome);
        d.setSql(u"SELECT * FROM "_s + table);
        d.setUpdateTable(table);
    };
    tabela(adoqryRomaCobCompo, u"adoqryRomaCobCompo"_s, u"CR_ROMANEIO"_s);
    tabela(adoqryRomaCobIte, u"adoqryRomaCobIte"_s, u"CR_ROMANEIO_ITENS"_s);
    tabela(adoqryRomaCobRec, u"adoqryRomaCobRec"_s, u"CR_ROMANEIO"_s);
    tabela(adoqryRomaCobIteRec, u"adoqryRomaCobIteRec"_s, u"CR_ROMANEIO_ITENS"_s);
    adoqryRomaCobRec.AfterOpen = [](db::Dataset &d) {
        if (db::Field *f = d.FindField(u"VLRRETDESP"_s))
            f->SetDisplayFormat(QString::fromUtf16(kFormatoValor));
    };
    adoqryExibirItens.setName(u"adoqryExibirItens"_s);
    adoqryImpCob.setName(u"adoqryImpCob"_s);
    adoqryExibirItensRec.setName(u"adoqryExibirItensRec"_s);
    adoqryImpFichaFinanc.setName(u"adoqryImpFichaFinanc"_s);
    adoqryImpFichaFinancSint.setName(u"adoqryImpFichaFinancSint"_s);
    adoqryGeral.setName(u"adoqryGeral"_s);
    adoqrySelect.setName(u"adoqrySelect"_s);

    db::Dataset &r = cdsTempCrRec;
    r.setName(u"cdsTempCrRec"_s);
    for (const char *nome : {"Cod_Emp", "Cod_Fil", "Titulo", "Lote", "RomId", "Parcela"})
        campo(r, nome, FieldType::Integer);
    campo(r, "Tipo", FieldType::String, 4);
    campo(r, "SERIE", FieldType::String, 3);
    for (const char *nome : {"ValorDocto", "ValorPago", "Desconto", "Juros"})
        campo(r, nome, FieldType::Numeric);
    campo(r, "DataPagto", FieldType::Date);
    campo(r, "DataVencto", FieldType::Date);
    campo(r, "Cliente", FieldType::String, 30);
    campo(r, "TIPOLIQ", FieldType::String, 8);
    campo(r, "VR_SALDO", FieldType::Numeric);
    campo(r, "DT_VENCTO_TRANSP", FieldType::Date);
    campo(r, "PARC_TRANSP", FieldType::Integer);
    r.BeforePost = [this](db::Dataset &d) { cdsTempCrRecBeforePost(d); };

    db::Dataset &p = cdsTempCrPagto;
    p.setName(u"cdsTempCrPagto"_s);
    for (const char *nome : {"Lote", "Seq", "Cod_Fpg"})
        campo(p, nome, FieldType::Integer);
    campo(p, "Valor_Pago", FieldType::Numeric);
    campo(p, "Data_Pagto", FieldType::Date);
    campo(p, "Data_Movto", FieldType::Date);
    campo(p, "Usuario", FieldType::String, 30);
    campo(p, "CMC7", FieldType::String, 45);
    campo(p, "Fpg_Descricao", FieldType::String, 30);
    campo(p, "COD_BAN", FieldType::Integer);
    campo(p, "AGENCIA", FieldType::String, 20);
    campo(p, "CONTA_CORRENTE", FieldType::String, 30);
    campo(p, "NUM_CHEQ", FieldType::String, 40);

    EsvaziaTemporarios();
}

void TdmRomaCob::EsvaziaTemporarios()
{
    for (db::Dataset *d : {&cdsTempCrRec, &cdsTempCrPagto}) {
        if (d->Active()) {
            if (d->State() != db::DatasetState::Browse)
                d->Cancel();
            d->EmptyDataSet();
        } else {
            d->CreateDataSet();
        }
    }
}

void TdmRomaCob::cdsTempCrRecBeforePost(db::Dataset &d)
{
    const double bruto = d.FieldByName(u"ValorDocto"_s).AsFloat() +
                         d.FieldByName(u"Juros"_s).AsFloat() -
                         d.FieldByName(u"Desconto"_s).AsFloat();
    if (d.FieldByName(u"TIPOLIQ"_s).AsString().trimmed() == u"LIQ.TOT"_s) {
        d.FieldByName(u"ValorPago"_s).SetAsFloat(ArredondaValor(bruto, kEscalaValor));
        d.FieldByName(u"DT_VENCTO_TRANSP"_s).Clear();
    } else {
        d.FieldByName(u"ValorPago"_s)
            .SetAsFloat(
                ArredondaValor(bruto - d.FieldByName(u"VR_SALDO"_s).AsFloat(), kEscalaValor));
    }
}

void TdmRomaCob::AlteraTipoLiquidacao(const QString &tipo)
{
    db::Dataset &d = cdsTempCrRec;
    d.FieldByName(u"TIPOLIQ"_s).SetAsString(tipo);
    if (!regraTipoLiq_ || d.State() == db::DatasetState::Browse)
        return;
    RecebimentoParcela r = RecebimentoAtual();
    AtualizaTipoLiquidacao(db_, r);
    EscreveRecebimento(r);
}

RecebimentoParcela TdmRomaCob::RecebimentoAtual() const
{
    const db::Dataset &d = cdsTempCrRec;
    const auto f = [&d](const QString &nome) -> db::Field & { return d.FieldByName(nome); };
    RecebimentoParcela r;
    r.codEmp = f(u"Cod_Emp"_s).AsInteger();
    r.codFil = f(u"Cod_Fil"_s).AsInteger();
    r.titulo = f(u"Titulo"_s).AsInteger();
    r.lote = f(u"Lote"_s).AsInteger();
    r.romId = f(u"RomId"_s).AsInteger();
    r.parcela = f(u"Parcela"_s).AsInteger();
    r.tipo = f(u"Tipo"_s).AsString().trimmed();
    r.serie = f(u"SERIE"_s).AsString().trimmed();
    r.valorDocto = f(u"ValorDocto"_s).AsFloat();
    r.valorPago = f(u"ValorPago"_s).AsFloat();
    r.desconto = f(u"Desconto"_s).AsFloat();
    r.juros = f(u"Juros"_s).AsFloat();
    r.dataPagto = f(u"DataPagto"_s).AsDate();
    r.tipoLiq = f(u"TIPOLIQ"_s).AsString().trimmed();
    r.vrSaldo = nulo(f(u"VR_SALDO"_s).Value());
    r.dtVenctoTransp = nulo(f(u"DT_VENCTO_TRANSP"_s).Value());
    r.parcTransp = nulo(f(u"PARC_TRANSP"_s).Value());
    return r;
}

void TdmRomaCob::EscreveRecebimento(const RecebimentoParcela &r)
{
    db::Dataset &d = cdsTempCrRec;
    const auto f = [&d](const QString &nome) -> db::Field & { return d.FieldByName(nome); };
    f(u"Cod_Emp"_s).SetAsInteger(r.codEmp);
    f(u"Cod_Fil"_s).SetAsInteger(r.codFil);
    f(u"Titulo"_s).SetAsInteger(r.titulo);
    f(u"Lote"_s).SetAsInteger(r.lote);
    f(u"RomId"_s).SetAsInteger(r.romId);
    f(u"Parcela"_s).SetAsInteger(r.parcela);
    f(u"Tipo"_s).SetAsString(r.tipo);
    f(u"SERIE"_s).SetAsString(r.serie);
    f(u"ValorDocto"_s).SetAsFloat(r.valorDocto);
    f(u"ValorPago"_s).SetAsFloat(r.valorPago);
    f(u"Desconto"_s).SetAsFloat(r.desconto);
    f(u"Juros"_s).SetAsFloat(r.juros);
    f(u"DataPagto"_s).SetValue(dataOuNulo(r.dataPagto));
    f(u"TIPOLIQ"_s).SetAsString(r.tipoLiq);
    f(u"VR_SALDO"_s).SetValue(r.vrSaldo);
    f(u"DT_VENCTO_TRANSP"_s).SetValue(r.dtVenctoTransp);
    f(u"PARC_TRANSP"_s).SetValue(r.parcTransp);
}

QList<RecebimentoParcela> TdmRomaCob::Recebimentos()
{
    QList<RecebimentoParcela> rows;
    db::Dataset &d = cdsTempCrRec;
    d.CheckBrowseMode();
    const db::Bookmark marca = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next())
        rows << RecebimentoAtual();
    if (d.BookmarkValid(marca))
        d.GotoBookmark(marca);
    return rows;
}

QList<PagamentoRecebimento> TdmRomaCob::Pagamentos()
{
    QList<PagamentoRecebimento> rows;
    db::Dataset &d = cdsTempCrPagto;
    d.CheckBrowseMode();
    const db::Bookmark marca = d.GetBookmark();
    const auto f = [&d](const QString &nome) -> db::Field & { return d.FieldByName(nome); };
    for (d.First(); !d.Eof(); d.Next()) {
        PagamentoRecebimento p;
        p.seq = f(u"Seq"_s).AsInteger();
        p.codFpg = nulo(f(u"Cod_Fpg"_s).Value());
        p.fpgDescricao = f(u"Fpg_Descricao"_s).AsString();
        p.valorPago = f(u"Valor_Pago"_s).AsFloat();
        p.dataPagto = f(u"Data_Pagto"_s).AsDate();
        p.dataMovto = f(u"Data_Movto"_s).AsDate();
        p.usuario = f(u"Usuario"_s).AsString();
        p.cmc7 = f(u"CMC7"_s).AsString();
        p.codBan = nulo(f(u"COD_BAN"_s).Value());
        p.agencia = f(u"AGENCIA"_s).AsString();
        p.contaCorrente = f(u"CONTA_CORRENTE"_s).AsString();
        p.numCheq = f(u"NUM_CHEQ"_s).AsString();
        rows << p;
    }
    if (d.BookmarkValid(marca))
        d.GotoBookmark(marca);
    return rows;
}

void TdmRomaCob::AdicionaRecebimento(const RecebimentoParcela &r)
{
    cdsTempCrRec.Append();
    EscreveRecebimento(r);
    cdsTempCrRec.Post();
}

void TdmRomaCob::AdicionaPagamento(const PagamentoRecebimento &p)
{
    db::Dataset &d = cdsTempCrPagto;
    const auto f = [&d](const QString &nome) -> db::Field & { return d.FieldByName(nome); };
    d.Append();
    f(u"Seq"_s).SetAsInteger(p.seq);
    f(u"Cod_Fpg"_s).SetValue(p.codFpg);
    f(u"Fpg_Descricao"_s).SetValue(textoOuNulo(p.fpgDescricao));
    f(u"Valor_Pago"_s).SetAsFloat(p.valorPago);
    f(u"Data_Pagto"_s).SetValue(dataOuNulo(p.dataPagto));
    f(u"Data_Movto"_s).SetValue(dataOuNulo(p.dataMovto));
    f(u"Usuario"_s).SetValue(textoOuNulo(p.usuario));
    f(u"CMC7"_s).SetValue(textoOuNulo(p.cmc7));
    f(u"COD_BAN"_s).SetValue(p.codBan);
    f(u"AGENCIA"_s).SetValue(textoOuNulo(p.agencia));
    f(u"CONTA_CORRENTE"_s).SetValue(textoOuNulo(p.contaCorrente));
    f(u"NUM_CHEQ"_s).SetValue(textoOuNulo(p.numCheq));
    d.Post();
}

TdmRomaCob &CriaDmRomaCob(db::Database &connection, QObject &owner)
{
    return db::criaModulo<TdmRomaCob>(connection, owner, u"dmRomaCob"_s, &programa);
}

TdmRomaCob *dmRomaCob()
{
    return programa;
}

} // namespace tarvo::receivables
