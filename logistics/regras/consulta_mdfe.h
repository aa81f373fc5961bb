#pragma once

// The MDF-e query of a branch: its manifests found by number and series, by access key or by
// load date, each with the authority's answer asked once per search and kept in the row, and
// the invoices or CT-e that a manifest carries.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

enum class FiltroMDFe { Numero, Chave, Data };

struct ConsultaMDFe {
    FiltroMDFe filtro = FiltroMDFe::Numero;
    QString numero;
    QString serie;
    QString chave;
    QDate inicio;
    QDate fim;
};

// The field a refusal sends the focus to.
enum class CampoConsultaMDFe { Nenhum, Filial, Pesquisa, Serie, DataInicial };

struct RecusaConsultaMDFe {
    QString mensagem;
    CampoConsultaMDFe campo = CampoConsultaMDFe::Nenhum;
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

// The checks of Localizar before any query; filial 0 is none chosen.
RecusaConsultaMDFe VerificaConsultaMDFe(int filial, const ConsultaMDFe &c);

// The manifests of the company and branch, NF-e ones (TIPO_EMITENTE 2, gross weight the sum of
// the invoices' PESO_BRUTO) and CT-e ones (1, the load's PESBRU), by MDFE_NUM. Columns DATA,
// MDFE_NUM, MDFE_SERIE, ROMID, ITNDES, MODELO, PLACA, PESO_BRUTO, MDFE_CHAVEACESSO, COD_EMP,
// MDFE_DIV, TIPO_EMITENTE.
db::RowSet ConsultaMDFes(db::Database &db, int company, int filial, const ConsultaMDFe &c);

// A weight kept as text ("1.234,5"): dots removed, the comma a point, 4 decimals.
double PesoDoTexto(const QString &texto);

// What "Resultado SEFAZ" shows for the authority's answer.
QString ResultadoSefaz(int codigo, const QString &motivo);

// The situation query of one key: the authority's code and message.
using ConsultaSituacao = std::function<void(const QString &chave, int &codigo, QString &motivo)>;

// Adds RESULTADO_SEFAZ to every row: exactly one query per listed manifest.
void PreencheResultadosSefaz(db::RowSet &mdfes, const ConsultaSituacao &consulta);

// The invoices of an NF-e manifest (item types 0 and 2), by NF: NF, SERIE, DATA, VR_NF,
// CLIENTE, PESO_BRUTO.
db::RowSet NotasDoMDFe(db::Database &db, int company, int filial, int numero, const QString &serie);
// The CT-e of a load, by city: CIDADE, CHAVE_ACESSO_CTE.
db::RowSet CtesDoMDFe(db::Database &db, int company, int romid);

} // namespace tarvo::logistics
