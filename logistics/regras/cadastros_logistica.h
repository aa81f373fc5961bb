#pragma once

// The checks and writes of the logistics registers (itineraries, drivers, vehicles, vehicle
// event types and postings, fixed freight and the freight table) that their windows run before
// and inside a save or a delete. Each check returns a refusal (message, kind, field to focus) or
// an accepted one; the writes check the user's right again and number new rows, inside the
// caller's transaction.

#include "commercial/registros_comerciais.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::logistics {

using RecusaCadastro = commercial::Recusa;

// A register's place: its table, the code column a new row is numbered on (over the whole
// table; empty when the table numbers it otherwise) and its right in system "Logística".
struct CadastroLogistica {
    QString tabela;
    QString colunaCodigo;
    int menu = 0;
    int item = 0;
};
const CadastroLogistica &CadastroItinerario();    // LG_ITINERARIO, ITNCOD, 1/1
const CadastroLogistica &CadastroMotorista();     // LG_MOTORISTA, COD_MOT, 1/3
const CadastroLogistica &CadastroVeiculo();       // LG_VEICULO, COD_VEI, 1/4
const CadastroLogistica &CadastroFuncSeparacao(); // LG_FUNCIONARIO_SEPARACAO, COD_FUNC, 1/5
const CadastroLogistica &CadastroFreteFixo();     // VD_FRETE_FIXO, 1/6
const CadastroLogistica &CadastroEventoVeiculo(); // LG_EVENTO_VEICULO, COD_EVTO, 4/1
const CadastroLogistica &CadastroLancEvento();    // LG_LANC_EVENTO_VEICULO, COD_LANC, 4/2
const CadastroLogistica &CadastroTabelaFrete();   // LG_TABELA_FRETE, COD_FRETE, 7/3

// Inside the save's transaction: the current user's include or alter right again and, for a
// new row, the next code of the table (reserved, so two workstations never share one).
void AntesDeGravarCadastro(db::Database &db, const CadastroLogistica &cadastro, db::Dataset &row,
                           bool inserindo);
// Inside the delete's transaction: the current user's delete right again.
void AntesDeExcluirCadastro(db::Database &db, const CadastroLogistica &cadastro);

// --- Itineraries.
// The sales parameter FILIAL_ITINERARIO is 'S': an itinerary names its branch.
bool ItinerarioPorFilial(db::Database &db);
RecusaCadastro VerificaItinerario(const db::Dataset &itinerario, bool porFilial);
// Refused while a load, else a batch, of the company names the itinerary.
RecusaCadastro VerificaExclusaoItinerario(db::Database &db, int company, int itncod);

// --- Drivers. The save asks "Validade da CNH vencida, deseja continuar?" between the two
// checks when CnhVencida says so.
RecusaCadastro VerificaMotorista(const db::Dataset &motorista);
bool CnhVencida(const db::Dataset &motorista, const QDate &hoje);
RecusaCadastro VerificaCPFMotorista(const db::Dataset &motorista);
QString NomeMotoristaGravado(const QString &nome); // every "Ç" as "C"
RecusaCadastro VerificaExclusaoMotorista(db::Database &db, int company, int codMot);

// --- Vehicles. The check rewrites RNTRC and CIOT zero-filled (8 and 12 digits).
RecusaCadastro VerificaVeiculo(db::Dataset &veiculo);
// Refused while an event posting, a batch or a load of the company names the vehicle.
RecusaCadastro VerificaExclusaoVeiculo(db::Database &db, int company, int codVei);

// --- Vehicle event types and postings.
RecusaCadastro VerificaEventoVeiculo(const db::Dataset &evento);
RecusaCadastro VerificaExclusaoEventoVeiculo(db::Database &db, int company, int codFil, int codEvto);
RecusaCadastro VerificaLancEvento(const db::Dataset &lancamento);
// The single-record posting window's date and time as typed ("dd/MM/yy hh:mm"): refused with
// "Informe a Data do Evento" when empty, "Informe uma Data válida" when it is no date and time.
RecusaCadastro LeDataHoraEvento(const QString &texto, QDateTime &dataHora);

// --- Fixed freight per state.
RecusaCadastro VerificaFreteFixo(const db::Dataset &frete);
// Creation or change stamps: the user and the server's clock.
void CarimbaFreteFixo(db::Database &db, db::Dataset &frete, bool inserindo);
QString MensagemFalhaFreteFixo(const QString &original);

// --- Freight table.
struct ChaveTabelaFrete {
    QVariant rede;   // COD_REDE, null for none
    QVariant cidade; // COD_CIDADE, null for none
    QString tipo;
    bool operator==(const ChaveTabelaFrete &o) const;
};
ChaveTabelaFrete ChaveDe(const db::Dataset &frete);
// Required fields, then (when the entry names a network or a city and its key differs from
// the one it had when its alteration began) no equivalent entry of the company.
RecusaCadastro VerificaTabelaFrete(db::Database &db, const db::Dataset &frete,
                           const ChaveTabelaFrete *chaveAntes);
RecusaCadastro VerificaExclusaoTabelaFrete(db::Database &db, int company, int codFrete);
// The state of the city (empty for none).
QString UFDaCidade(db::Database &db, int company, const QVariant &cidade);

} // namespace tarvo::logistics
