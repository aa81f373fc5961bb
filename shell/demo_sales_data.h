#pragma once

// What the demo company needs to sell on its first day, beside its registers: the branches'
// fiscal identity (CNPJ, IE, address, IBGE codes), the fiscal treatments and CFOPs of an
// in-state (5102) and an out-of-state (6102) sale, the stock sectors, the invoice parameters,
// configuration and series, the order print layout, the NF-e settings in homologation, and,
// once the customers exist, their addresses, the sellers and their supervisor, the movement
// types and the price list's validity. The movement type and the customers' rows go through
// their registers' checks and saves, the sellers through the dataset the seller lists read;
// the other registers have no window yet, so their rows are written here alone.

#include "shell/demo_data.h"

#include <QString>

namespace tarvo::shell {

// The demo branch's CNPJ: the holder of the demo A1 certificate of the homologation authority.
inline constexpr auto DemoBranchCnpj = u"12345678000195";
inline constexpr auto DemoTaxedText = 1;  // CE_FISCAL of the products: ICMS 00
inline constexpr auto DemoSector = 1;     // CE_SETORESTOQUE of branch 1
inline constexpr auto DemoInsideTreatment = 1;
inline constexpr auto DemoOutsideTreatment = 2;
// The return of a sale inside the state (CFOP 1202), which the return wizard writes.
inline constexpr auto DemoReturnTreatment = 3;
inline constexpr auto DemoSaleMovement = 1;

// The demo certificate and CA in the home folder (written by the demo authority, owner-only),
// and the certificate's password.
QString demoCertificateFile();
QString demoCaFile();
QString demoCertificatePassword();

// Before the products: branches, states, CFOPs, treatments, fiscal text, sectors, parameters,
// invoice configuration and NF-e settings.
void PreparaFiscalDemonstracao(db::Database &db, const UsuarioDemo &who);

// After the customers: addresses, sellers, movement types, the price list's validity, and the
// `itinerario` every customer is delivered on.
void PreencheVendasDemonstracao(db::Database &db, const UsuarioDemo &who, int itinerario);

// A movement type that moves stock and bears a receivable, consigning or not, through the
// movement type register's checks and save; returns its code.
int SalvaTipoMovimentoDemo(db::Database &db, const UsuarioDemo &who, const QString &descricao,
                           const QString &apelido, bool consignacao);

// The month's sales goals of the demo sellers (the server's month), through the goal rules:
// each seller's goal in each branch, and the second seller's general maker goal in branch 1
// shared out to the first merchandise group. Needs the sellers, the branches, a maker and the
// sale movement type.
inline constexpr double DemoMetaVendedorRs = 50000.00;
void PreencheMetasDemonstracao(db::Database &db, const UsuarioDemo &who);

// The company's Accera, Kelloggs and JDE parameter rows with the demo's sale movement type,
// through their rules.
void PreencheParametrosFabricantesDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell

namespace tarvo::shell {

// The NeoGrid demo: a maker enabled for the NeoGrid files (through the makers' register) and
// the company's NeoGrid parameters with the sale movement type for every order type and the
// home folder for the order files (through the parameters' rules).
void PreencheNeoGridDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell

namespace tarvo::shell {

// The e-commerce demo: the web-service integration processes of the five job kinds, the head
// office's active store parameters (through their rules, the password sealed) and the store's
// products job with a daily schedule (through the integration jobs' rules).
inline constexpr char16_t DemoJobEcommerce[] = u"PRODUTOS LOJA VIRTUAL DEMO";
void PreencheEcommerceDemonstracao(db::Database &db, const UsuarioDemo &who);

// The B2B demo, through the rules as the demo's user: store DemoLojaB2B of branch 1 (list "A",
// the sale movement type, a sealed token), the job runner's four integration groups, and the
// first customer's contact DemoContatoB2B with a login on that store.
inline constexpr int DemoLojaB2B = 3;
inline constexpr auto DemoContatoB2B = u"JOANA DE COMPRAS SILVA";
void PreencheB2BDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
