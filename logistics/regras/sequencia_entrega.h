#pragma once

// The customers' delivery order per itinerary: the primary one (TCLIENTES.ITNCOD, SEQ_ENTREGA)
// and the secondary one (ITNCOD_SEC, SEQ_ENTREGA_SEC). Place 999 marks a customer not yet placed.
// Every action that changes places (swap, numbering, renumbering, adding, moving) is one
// transaction that first locks the itinerary row (LG_ITINERARIO) it works on, so two desks
// ordering one itinerary never interleave and a failure halfway leaves the old places.
//
// Server routine SP_ERP_CONS_AJU_SEQ_ITN (@PCOD_EMP, @PITNCOD, @PTIPO_ORDER, @PTIPO_ITN,
// @PTIPO_PESQ, @PATIVOS), here ConsultaAjuSeqItn:
// - @PTIPO_ITN 0 works on ITNCOD / SEQ_ENTREGA, 1 on ITNCOD_SEC / SEQ_ENTREGA_SEC (returned as
//   SEQ_ENTREGA either way);
// - @PTIPO_PESQ 0: the customers of the itinerary; 1: the customers without itinerary (null);
//   2: the customers of another itinerary;
// - @PATIVOS 1: only active customers (ATIVO not 'N'; an empty ATIVO counts as active), 0 all;
// - @PTIPO_ORDER 0: by place, a null place or 999 after every other one, then by code;
//   1 city name and CEP, 2 city name and district, 3 CEP, 4 city name; ties in those by place
//   (999 and null last) and code.
// Columns: COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, SEQ_ENTREGA, ENDERECO, NUMERO, CEP, BAIRRO,
// CIDADE (the city's name), UF, HORARIO_ENTREGA_1..4, DADOS_ENTREGA, VENDEDOR1..3 (the sellers'
// names), ATIVO ("SIM"/"NÃO"), LATITUDE_AUX, LONGITUDE_AUX, ITNDES (the customer's own itinerary).

#include "framework/db/row_set.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

inline constexpr int SequenciaNaoDefinida = 999;

enum class ItinerarioCliente { Primario = 0, Secundario = 1 };

struct ParametrosAjuSeqItn {
    int codEmp = 0;
    int itnCod = 0;
    int tipoOrder = 0; // 0..4
    ItinerarioCliente tipoItn = ItinerarioCliente::Primario;
    int tipoPesq = 0; // 0..2
    bool ativos = true;
};

// Throws tarvo::Error for an order mode or search kind out of range.
db::RowSet ConsultaAjuSeqItn(db::Database &db, const ParametrosAjuSeqItn &p);

// Sets 999 where the current company's customers of the itinerary have no place; how many.
int MarcaClientesSemSequencia(db::Database &db, int itnCod, ItinerarioCliente tipo);

// Swaps the places of two customers of the itinerary (a neighbour in the list); false when
// either is no longer on it.
bool TrocaSequenciaClientes(db::Database &db, int itnCod, int codCli, int codVizinho,
                            ItinerarioCliente tipo);

// Gives the customers, in the order given, the places 1, 2, 3, ... ("Sequenciar" and the
// orderings by city and postal code).
void SequenciaClientes(db::Database &db, int itnCod, const QList<int> &clientes,
                       ItinerarioCliente tipo);

// Renumbering after a move: in the order given, every customer whose place is not 999 gets the
// next number from 1; 999 stays.
void RenumeraClientes(db::Database &db, int itnCod, const QList<int> &clientes,
                      ItinerarioCliente tipo);

// Adding a customer to the itinerary at the place after the last row of the delivery order
// (1 for an empty itinerary). Writes only the itinerary and place columns of the current
// company's customer. A refusal comes back as its message, nothing written.
struct ResultadoAdicaoItinerario {
    bool adicionado = false;
    bool jaNoItinerario = false; // the customer must be chosen again
    QString mensagem;
    int sequencia = 0;
};
ResultadoAdicaoItinerario AdicionaClienteItinerario(db::Database &db, int itnCod, int codCli,
                                                    ItinerarioCliente tipo,
                                                    bool recusaOutroItinerario = true);

// Moves the customer from `origem` to `destino` at place 999, marks the origin's unplaced
// customers and renumbers the origin in delivery order, all in one transaction. False when the
// customer is not on `origem`.
bool MoveClienteItinerario(db::Database &db, int codCli, int origem, int destino,
                           ItinerarioCliente tipo);

// The four delivery hours "HH:MM" (window 1 from, to; window 2 from, to). The empty mask
// (empty or ":" once trimmed) becomes null. Empty text when valid, else
// "Horário de Entrega Inválido".
QString NormalizaHorariosEntrega(std::array<QVariant, 4> &horarios);

// Writes the customer's delivery hours and additional delivery data (upper case) after
// checking all four hours; throws tarvo::Error with the check's message, or naming the field
// that does not fit.
void GravaDadosEntregaCliente(db::Database &db, int codCli, std::array<QVariant, 4> horarios,
                              const QVariant &dadosEntrega);

// A place typed in the secondary list, stored as typed (two customers may share it).
void GravaSequenciaSecundaria(db::Database &db, int codCli, int itnCod, const QVariant &sequencia);

// The secondary list: customers of the itinerary (current company) whose city exists, as
// SEQ_ENTREGA_SEC, COD_CLI, NOME_FANTASIA, ENDERECO, NUMERO, BAIRRO, CIDADE (the city's name),
// ITNCOD_SEC, by place and code.
db::RowSet ConsultaClientesItinerarioSecundario(db::Database &db, int itnCod);

// The current company's itineraries: ITNCOD, ITNDES; by description, or as the database returns
// them.
db::RowSet ConsultaItinerariosSequencia(db::Database &db, bool porDescricao = true);

// A customer's itineraries (current company): ITNCOD, ITNCOD_SEC, NOME_FANTASIA; empty when not
// found.
db::RowSet ConsultaItinerariosCliente(db::Database &db, int codCli);

struct TotaisItinerario {
    int roteirizados = 0;
    int ativos = 0;
    int inativos = 0;
    QString percentual; // "12,50%"; "-" when the company has no active customer
};
TotaisItinerario ConsultaTotaisItinerario(db::Database &db, int itnCod);

} // namespace tarvo::logistics
